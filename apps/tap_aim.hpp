// Where a tap on a named object lands on the reference screen, for the runner's `tap @id` and the
// player's locate hook: on the object as the tap's own ray sees it, clear of its outline.
#pragma once

#include "platform/math.hpp"

namespace qt {
class Engine;
class Camera;
class GameObject;
} // namespace qt

namespace qt::runner {

/// How far (reference pixels) the aim keeps from where the object stops showing: a finger or a
/// rounded window point may land that far off and must still hit it.
inline constexpr float kTapClearance = 6.0f;

/// The reference-screen point (origin bottom left) a tap on `o` aims at. It is the object's aim
/// point (a block's walk point) as `cam` sees it when the tap ray hits `o` (or one of its
/// children) there and all round it within kTapClearance. Else, where that point lies on an
/// outline (a block's walk point on the edge of a block in front of it) or behind something, it
/// is the point of `o`'s visible colliders farthest from their outline, nearest the aim point
/// among equals. When no part of `o` shows, the aim point stays: the tap lands on what covers it.
Vec2 tapAim(const Engine& e, const Camera& cam, const GameObject& o);

} // namespace qt::runner
