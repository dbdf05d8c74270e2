// Where the level lies on the reference screen: the box round every visible mesh as the main
// camera sees it, which the screen layout frames on windows of another shape.
#pragma once

#include "platform/math.hpp"

#include <optional>

namespace qt {
class Engine;
class Camera;
} // namespace qt

namespace qt::player {

/// The reference-screen box (min x, min y, max x, max y; origin bottom left) round the corners
/// of every active, enabled, visible mesh in front of `cam`. Empty when there is none.
std::optional<Vec4> levelScreenBounds(const Engine& e, const Camera& cam, Vec2 screen);

} // namespace qt::player
