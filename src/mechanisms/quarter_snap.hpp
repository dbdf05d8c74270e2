// The quarter-turn snap the rotators share: one frame's pull of an Euler triple toward the
// nearest quarter turn, the pointer's screen angle about a pivot, and the drag start and idle
// settle that rotar and siderotate run over their pivots.
#pragma once

#include "platform/math.hpp"
#include "platform/ref.hpp"

#include <vector>

namespace qt {

class Engine;
class GameObject;
class Transform;

namespace snap {

/// Per component: `desired` where the mask entry is non-zero, else `original`.
Vec3 SetSelectedAxis(Vec3 original, Vec3 desired, Vec3 selectedAxis);

/// Degrees from its quarter turn below which a settling component lands exactly on it.
inline constexpr float kLandingDistance = 1e-3f;

/// One snap step: the whole triple is slerped as a 3-vector toward its rounded target by `t`
/// (clamped to 0..1) and only then masked, so a masked-out component that is off a quarter turn
/// still bends the path of the others.
Vec3 RotateAxisToNearestSide(Vec3 eulerAngles, Vec3 selectedAxis, float t);

/// A rotator's drag start: each pivot in turn records its rotation and the pointer's angle about
/// it, so with several pivots the last one's values remain.
void beginDrag(const Engine& engine, const std::vector<Ref<GameObject>>& piv,
               Quat& originalRotation, float& startAngle);

/// One idle frame of a rotator: every pivot's local Euler angles take one snap step of `t`.
void settle(const std::vector<Ref<GameObject>>& piv, Vec3 selectedAxis, float t);

} // namespace snap
} // namespace qt
