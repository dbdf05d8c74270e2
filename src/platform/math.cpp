// World conventions, computed in double and rounded once to float.
#include "platform/math.hpp"

#include <cmath>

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

} // namespace

Quat eulerToQuat(Vec3 e) {
    const double hx = e.x * kDeg * 0.5, hy = e.y * kDeg * 0.5, hz = e.z * kDeg * 0.5;
    const DQuat qx{std::sin(hx), 0, 0, std::cos(hx)};
    const DQuat qy{0, std::sin(hy), 0, std::cos(hy)};
    const DQuat qz{0, 0, std::sin(hz), std::cos(hz)};
    const DQuat q = mul(mul(qy, qx), qz);
    return Quat(float(q.w), float(q.x), float(q.y), float(q.z));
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
    return glm::normalize(glm::quat_cast(m));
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
