// Ray casts: Bullet's broadphase finds the candidates, each box or sphere is then intersected
// exactly, in double, so that distances stay exact however long the ray (an unlimited ray would
// otherwise be a million-unit segment in float).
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
std::optional<Hit> rayBox(const Placement& p, glm::dvec3 origin, glm::dvec3 dir) {
    const glm::dquat inv = glm::conjugate(p.rotation);
    const glm::dvec3 o = inv * (origin - p.position);
    const glm::dvec3 d = inv * dir;
    double enter = -INFINITY, exit = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const double h = p.halfExtents[i];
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
    return Hit{enter, p.rotation * n};
}

std::optional<Hit> raySphere(const Placement& p, glm::dvec3 origin, glm::dvec3 dir) {
    const glm::dvec3 m = origin - p.position;
    const double b = glm::dot(m, dir);
    const double c = glm::dot(m, m) - p.radius * p.radius;
    if (c < 0) return std::nullopt; // starts inside
    const double disc = b * b - c;
    if (disc < 0 || b > 0) return std::nullopt;
    const double t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return Hit{t, glm::normalize(origin + dir * t - p.position)};
}

struct RayCallback : btBroadphaseRayCallback {
    glm::dvec3 origin, dir;
    double limit;
    Collider* best = nullptr;
    Hit bestHit{0, glm::dvec3(0)};

    RayCallback(glm::dvec3 o, glm::dvec3 d, double reach, double lim)
        : origin(o), dir(d), limit(lim) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0 / d[i]);
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = btScalar(reach);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != int(ObjectKind::Collider)) return true;
        auto* c = static_cast<Collider*>(o->getUserPointer());
        const Collider::Body& b = *c->body();
        if (!b.inWorld || b.trigger || c->gameObject().layer == kIgnoreRaycastLayer) return true;
        const std::optional<Hit> h =
            b.sphere ? raySphere(b.placement, origin, dir) : rayBox(b.placement, origin, dir);
        if (!h || h->distance > limit) return true;
        // Equal distances go to the older collider, so that the answer never depends on the
        // order the broadphase happens to visit them in.
        if (!best || h->distance < bestHit.distance ||
            (h->distance == bestHit.distance && c->sequence() < best->sequence())) {
            best = c;
            bestHit = *h;
        }
        return true;
    }
};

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

    // The broadphase wants a segment: end it at the far side of everything there is.
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    const glm::dvec3 lo(toVec(mn)), hi(toVec(mx));
    const double far = glm::length(glm::max(glm::abs(o - lo), glm::abs(o - hi))) + 1.0;
    const double limit = std::isfinite(maxDistance) ? double(maxDistance) : INFINITY;
    const double reach = std::min(limit, far);
    const glm::dvec3 end = o + dir * reach;

    RayCallback cb(o, dir, reach, limit);
    broadphase.rayTest(toBt(Vec3(o)), toBt(Vec3(end)), cb);
    if (!cb.best) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.best;
    hit.distance = float(cb.bestHit.distance);
    hit.point = Vec3(o + dir * cb.bestHit.distance);
    hit.normal = Vec3(cb.bestHit.normal);
    return hit;
}

} // namespace qt::detail
