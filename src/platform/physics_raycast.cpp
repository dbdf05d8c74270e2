// Ray casts: the collider tree finds the candidates, each box or sphere is then intersected
// exactly, in double, so that distances stay exact however long the ray (an unlimited ray needs
// no segment end).
#include "platform/game_object.hpp"
#include "platform/physics_space.hpp"

#include <cmath>

namespace qt::detail {

namespace {

struct Hit {
    double distance;
    glm::dvec3 normal;
};

/// Entry of the ray into a box; a ray that starts inside (or on the way out) does not hit it.
std::optional<Hit> rayBox(const Collider::Body& b, glm::dvec3 origin, glm::dvec3 dir) {
    const glm::dquat rotation(b.rotation);
    const glm::dquat inv = glm::conjugate(rotation);
    const glm::dvec3 o = inv * (origin - glm::dvec3(b.position));
    const glm::dvec3 d = inv * dir;
    double enter = -INFINITY, exit = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const double h = b.half[i];
        if (d[i] == 0) {
            if (o[i] < -h || o[i] > h) return std::nullopt;
            continue;
        }
        double t0 = (-h - o[i]) / d[i], t1 = (h - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return std::nullopt;
    }
    if (axis < 0 || enter < 0) return std::nullopt;
    glm::dvec3 n(0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return Hit{enter, rotation * n};
}

std::optional<Hit> raySphere(const Collider::Body& s, glm::dvec3 origin, glm::dvec3 dir) {
    const glm::dvec3 centre(s.position);
    const double radius = s.half.x;
    const glm::dvec3 m = origin - centre;
    const double b = glm::dot(m, dir);
    const double c = glm::dot(m, m) - radius * radius;
    if (c < 0) return std::nullopt; // starts inside
    const double disc = b * b - c;
    if (disc < 0 || b > 0) return std::nullopt;
    const double t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return Hit{t, glm::normalize(origin + dir * t - centre)};
}

} // namespace

std::optional<RaycastHit> PhysicsSpace::raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    const glm::dvec3 o(origin);
    const glm::dvec3 d(direction);
    const double length = glm::length(d);
    if (!(length > 0) || !std::isfinite(length) || !(maxDistance >= 0) ||
        !std::isfinite(glm::length(o)))
        return std::nullopt;
    syncColliders(); // placements must be current even between steps
    const glm::dvec3 dir = d / length;
    const double limit = std::isfinite(maxDistance) ? double(maxDistance) : INFINITY;
    glm::dvec3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0 ? INFINITY : 1.0 / dir[i];

    Collider* best = nullptr;
    Hit bestHit{0, glm::dvec3(0)};
    tree.ray(o, inv, limit, [&](Collider& c) {
        const Collider::Body& b = c.body_;
        if (b.trigger || c.gameObject().layer == kIgnoreRaycastLayer) return;
        const std::optional<Hit> h = b.sphere ? raySphere(b, o, dir) : rayBox(b, o, dir);
        if (!h || h->distance > limit) return;
        // Equal distances go to the older collider, so that the answer never depends on the
        // order the tree happens to visit them in.
        if (!best || h->distance < bestHit.distance ||
            (h->distance == bestHit.distance && c.sequence() < best->sequence())) {
            best = &c;
            bestHit = *h;
        }
    });
    if (!best) return std::nullopt;
    RaycastHit hit;
    hit.collider = best;
    hit.distance = float(bestHit.distance);
    hit.point = Vec3(o + dir * bestHit.distance);
    hit.normal = Vec3(bestHit.normal);
    return hit;
}

} // namespace qt::detail
