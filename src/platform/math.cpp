// World conventions, computed in double and rounded once to float.
#include "platform/math.hpp"

#include <cmath>
#include <initializer_list>

namespace qt {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kNormEps = 0.0001 / kDeg; // 0.0001 rad expressed in degrees

struct DQuat {
    double x, y, z, w;
};

DQuat mul(DQuat a, DQuat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double normalizeDeg(double d) {
    if (d < -kNormEps) d += 360.0;
    if (d > 360.0 - kNormEps) d -= 360.0;
    return d;
}

// A component's quarter-turn value (its sign kept) into `out` when it lies within
// kQuarterTurnSnap of one; false otherwise.
bool quarterComponent(double c, double& out) {
    constexpr double kHalfSqrt2 = 0.70710678118654752440;
    const double mag = std::fabs(c);
    for (double v : {0.0, 0.5, kHalfSqrt2, 1.0})
        if (std::fabs(mag - v) < kQuarterTurnSnap) {
            out = std::copysign(v, c);
            return true;
        }
    return false;
}

// Float rounding of a unit quaternion leaves its squared length within about 1.2e-7 of 1; beyond
// this it has drifted (a product of products) and is normalised again. Within it the value stays
// as it is, so that storing a rotation read from elsewhere keeps it bit for bit.
constexpr double kUnitDrift = 1e-6;

Quat exactFrom(DQuat q) {
    const double n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n2 == 0.0) return Quat(0, 0, 0, 0);
    if (std::fabs(n2 - 1.0) > kUnitDrift) {
        const double len = std::sqrt(n2);
        q = DQuat{q.x / len, q.y / len, q.z / len, q.w / len};
    }
    // Only when all four sit on quarter-turn values is this one of the 24 rotations made of whole
    // quarter turns; a rotation that merely has a zero component keeps its own values. Every
    // rotation write comes through here, mid-turn ones too: the first component off a quarter
    // value ends the test.
    DQuat s;
    if (quarterComponent(q.x, s.x) && quarterComponent(q.y, s.y) && quarterComponent(q.z, s.z) &&
        quarterComponent(q.w, s.w))
        q = s;
    return Quat(float(q.w), float(q.x), float(q.y), float(q.z));
}

} // namespace

Quat exactRotation(Quat q) {
    return exactFrom({q.x, q.y, q.z, q.w});
}

Quat composeExact(Quat a, Quat b) {
    return exactFrom(mul({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}));
}

Quat eulerToQuat(Vec3 e) {
    const double hx = e.x * kDeg * 0.5, hy = e.y * kDeg * 0.5, hz = e.z * kDeg * 0.5;
    const DQuat qx{std::sin(hx), 0, 0, std::cos(hx)};
    const DQuat qy{0, std::sin(hy), 0, std::cos(hy)};
    const DQuat qz{0, 0, std::sin(hz), std::cos(hz)};
    // Whole quarter turns land on their exact components (cos 90° in double is 6e-17, not 0).
    return exactFrom(mul(mul(qy, qx), qz));
}

Vec3 quatToEuler(Quat qf) {
    const double x = qf.x, y = qf.y, z = qf.z, w = qf.w;
    const double s = 2.0 * (w * x - y * z);
    const double a = 2.0 * (x * z + w * y);
    const double b = 1.0 - 2.0 * (x * x + y * y);
    const double ex = std::atan2(s, std::sqrt(a * a + b * b));
    double ey, ez;
    if (std::fabs(s) >= 1.0 - 1e-6) {
        // Gimbal lock: x is ±90 and the turns about y and z coincide; the whole turn goes in y.
        ey = std::atan2(2.0 * (w * y - x * z), 1.0 - 2.0 * (y * y + z * z));
        ez = 0.0;
    } else {
        ey = std::atan2(a, b);
        ez = std::atan2(2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z));
    }
    return Vec3(float(normalizeDeg(ex / kDeg)), float(normalizeDeg(ey / kDeg)),
                float(normalizeDeg(ez / kDeg)));
}

float normalizeAngle(float degrees) {
    return float(normalizeDeg(degrees));
}

Quat angleAxis(float degrees, Vec3 axis) {
    const double len =
        std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len == 0.0) return Quat(1, 0, 0, 0);
    const double h = degrees * kDeg * 0.5;
    const double s = std::sin(h) / len;
    return Quat(float(std::cos(h)), float(axis.x * s), float(axis.y * s), float(axis.z * s));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) == 0.0f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // forward parallel to up: pick any right axis perpendicular to forward
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: the rotation's x, y and z axes
    // A look along an axis is a whole quarter turn and lands on it, as the stored rotation will.
    return exactRotation(glm::normalize(glm::quat_cast(m)));
}

float roundEven(float v) {
    return std::nearbyint(v);
}

float roundQuarter(float degrees) {
    return std::nearbyint(degrees / 90.0f) * 90.0f;
}

Vec3 roundQuarter(Vec3 degrees) {
    return Vec3(roundQuarter(degrees.x), roundQuarter(degrees.y), roundQuarter(degrees.z));
}

Vec3 slerpVector(Vec3 a, Vec3 b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    const Vec3 linear = a + (b - a) * t;
    if (la == 0.0f || lb == 0.0f) return linear;
    const Vec3 na = a / la, nb = b / lb;
    const float c = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float angle = std::acos(c);
    const float sinAngle = std::sin(angle);
    if (sinAngle < 1e-6f) return linear;
    const Vec3 dir = (std::sin((1.0f - t) * angle) * na + std::sin(t * angle) * nb) / sinAngle;
    return dir * (la + (lb - la) * t);
}

float screenAngle(Vec2 d) {
    return std::atan2(d.y, d.x) * kRadToDeg;
}

bool eulerEqual(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 0.00001f * 0.00001f;
}

} // namespace qt
