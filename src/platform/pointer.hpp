// Pointer queries against the main camera: what the primary pointer hits, and its screen angle
// about a world point. The engine's press delivery and the logic's taps and drags share them, so
// a scene without a camera reads the same everywhere.
#pragma once

#include "platform/math.hpp"
#include "platform/physics.hpp"

#include <optional>

namespace qt {

class Engine;
class Transform;

/// The message of the ContentError a pointer query throws when the scene has no camera.
inline constexpr const char* kNoMainCamera = "no main camera";

/// What the main camera's ray through screen point `p` hits, unlimited in length. Empty when
/// nothing is hit or when the scene has no camera (the engine's press test, the debug panel).
std::optional<RaycastHit> screenHit(const Engine& engine, Vec2 p);
/// What a tap at the pointer hits. Throws a ContentError when the scene has no camera.
std::optional<RaycastHit> tapHit(const Engine& engine);

/// Screen angle (degrees, −180..180, counter-clockwise) of the pointer about `pivot` as the main
/// camera sees it. Throws a ContentError when the scene has no camera.
float pointerAngleAbout(const Engine& engine, const Transform& pivot);

} // namespace qt
