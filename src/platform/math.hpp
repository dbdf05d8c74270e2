// World conventions: Euler composition and read-out, rounding, vector slerp, screen angles.
//
// Left-handed, y up, +z forward, +x right; angles are degrees at every interface. Rotations are
// composed and read back in double and rounded once to float, so that a rotation set from whole
// quarter turns reads back exactly (path conditions compare Euler triples within 1e-5).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Color = glm::vec4;
using Quat = glm::quat; // glm stores (x, y, z, w); its constructor takes (w, x, y, z)

constexpr float kRadToDeg = 57.29578f; // the factor the screen-angle rule is defined with

/// Rotation from Euler degrees: first about z, then x, then y, all in world axes (q = qy·qx·qz);
/// whole quarter turns give exact components (see exactRotation).
Quat eulerToQuat(Vec3 degrees);
/// Euler degrees of a rotation, each component normalised into 0..360 (thresholds ±0.0001 rad).
/// Precondition: q has (close to) unit length; a non-unit q is read as it stands.
Vec3 quatToEuler(Quat q);
/// One angle into 0..360: +360 below -0.0001 rad, -360 above 360° - 0.0001 rad.
float normalizeAngle(float degrees);

/// Quaternion components within this of 0, ±1/2, ±√½ or ±1 are taken for a whole-quarter-turn
/// rotation's: well above float noise (6e-8 near 0.7) and the drift of a float product, well below
/// any turn meant (0.001° moves a component by 6e-6).
inline constexpr double kQuarterTurnSnap = 1e-6;
/// q kept at unit length. When every component lies within kQuarterTurnSnap of a value that a
/// rotation made of whole quarter turns has (0, ±1/2, ±√½, ±1), those values exactly, so that
/// chains of quarter turns never drift off what the path conditions compare; otherwise q itself,
/// normalised in double once float products have drifted off unit length. Zero stays zero.
Quat exactRotation(Quat q);
/// The product a·b, multiplied in double, then exactRotation.
Quat composeExact(Quat a, Quat b);

/// Rotation of `degrees` about `axis` (need not be unit length; zero gives identity).
Quat angleAxis(float degrees, Vec3 axis);
/// Rotation whose +z points along `forward` and whose +y is as close to `up` as possible.
/// A zero `forward` gives identity.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

/// Nearest integer with ties to even, on floats (0.5 → 0, 1.5 → 2, -0.5 → -0).
float roundEven(float v);
/// Nearest multiple of 90, ties to even on v / 90 (45 → 0, 135 → 180, 315 → 360).
float roundQuarter(float degrees);
/// roundQuarter of each component of an Euler triple.
Vec3 roundQuarter(Vec3 degrees);

/// Slerp of 3-vectors as directions (turned by t of the angle between them) with the length
/// interpolated linearly. Where the direction is undefined (a zero end, or ends pointing the same
/// or opposite ways) the result is the linear step a + (b - a)·t.
Vec3 slerpVector(Vec3 a, Vec3 b, float t);

/// Screen angle of `d` (a point relative to a centre), degrees, counter-clockwise positive.
float screenAngle(Vec2 d);

/// Euler triples are equal when their squared distance is below 1e-10 (no wrap-around).
bool eulerEqual(Vec3 a, Vec3 b);

/// Rotate a vector by a quaternion.
inline Vec3 rotate(Quat q, Vec3 v) {
    return q * v;
}

} // namespace qt
