// Trigger overlaps: the exact shape tests (box and sphere, in double), the book of current
// overlaps, and reading one step's overlap changes from the colliders that moved.
#include "platform/physics_space.hpp"

#include "platform/game_object.hpp"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace qt::detail {

// ---- Shapes -------------------------------------------------------------------------------------

Aabb boundsOf(const Collider::Body& b) {
    Vec3 reach;
    if (b.sphere) {
        reach = Vec3(b.half.x);
    } else {
        const glm::mat3 m = glm::mat3_cast(b.rotation);
        reach = glm::abs(m[0]) * b.half.x + glm::abs(m[1]) * b.half.y + glm::abs(m[2]) * b.half.z;
    }
    // Rounding of the float bounds must never cull a pair the exact test would call touching.
    const Vec3 slack = Vec3(1e-4f) + glm::abs(b.position) * 1e-6f + reach * 1e-5f;
    return Aabb{b.position - reach - slack, b.position + reach + slack};
}

namespace {

struct Box {
    glm::dvec3 c;
    glm::dmat3 axes; // columns: the box's own axes in world space
    glm::dvec3 h;
};

Box boxOf(const Collider::Body& b) {
    return Box{glm::dvec3(b.position), glm::mat3_cast(glm::dquat(b.rotation)), glm::dvec3(b.half)};
}

bool sphereBox(glm::dvec3 p, double r, const Box& box) {
    const glm::dvec3 local = glm::transpose(box.axes) * (p - box.c);
    const glm::dvec3 nearest = glm::clamp(local, -box.h, box.h);
    const glm::dvec3 d = local - nearest;
    return glm::dot(d, d) <= r * r;
}

// Separating axis test of two boxes: 15 axes; touching counts as overlapping.
bool boxBox(const Box& a, const Box& b) {
    constexpr double kEps = 1e-12;
    glm::dmat3 r, absR; // r[i][j]: a's axis i against b's axis j
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + kEps;
        }
    const glm::dvec3 d = b.c - a.c;
    const glm::dvec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    for (int i = 0; i < 3; ++i) {
        const double rb = b.h[0] * absR[i][0] + b.h[1] * absR[i][1] + b.h[2] * absR[i][2];
        if (std::abs(t[i]) > a.h[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = a.h[0] * absR[0][j] + a.h[1] * absR[1][j] + a.h[2] * absR[2][j];
        const double tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + b.h[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = a.h[i1] * absR[i2][j] + a.h[i2] * absR[i1][j];
            const double rb = b.h[j1] * absR[i][j2] + b.h[j2] * absR[i][j1];
            const double tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tl) > ra + rb) return false;
        }
    }
    return true;
}

} // namespace

bool touches(const Collider::Body& a, const Collider::Body& b) {
    if (a.sphere && b.sphere) {
        const glm::dvec3 d = glm::dvec3(a.position) - glm::dvec3(b.position);
        const double r = double(a.half.x) + double(b.half.x);
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere) return sphereBox(glm::dvec3(a.position), a.half.x, boxOf(b));
    if (b.sphere) return sphereBox(glm::dvec3(b.position), b.half.x, boxOf(a));
    return boxBox(boxOf(a), boxOf(b));
}

// ---- Book of overlaps ---------------------------------------------------------------------------

namespace {
using Entry = OverlapBook::Entry;
bool byKey(const Entry& x, const Entry& y) {
    return x.trigger != y.trigger ? x.trigger < y.trigger : x.other < y.other;
}
} // namespace

bool OverlapBook::has(std::uint64_t trigger, std::uint64_t other) const {
    const Entry key{trigger, other, nullptr, nullptr};
    auto it = std::lower_bound(byTrigger.begin(), byTrigger.end(), key, byKey);
    return it != byTrigger.end() && it->trigger == trigger && it->other == other &&
           it->triggerCollider;
}

void OverlapBook::drop(const Collider& c) {
    const std::uint64_t s = c.sequence();
    auto kill = [&](Entry& e) {
        if (!e.triggerCollider) return;
        e.triggerCollider = nullptr;
        ++dead;
    };
    auto it =
        std::lower_bound(byTrigger.begin(), byTrigger.end(), Entry{s, 0, nullptr, nullptr}, byKey);
    for (; it != byTrigger.end() && it->trigger == s; ++it) kill(*it);
    auto o = std::lower_bound(byOther.begin(), byOther.end(), std::make_pair(s, std::uint64_t(0)));
    for (; o != byOther.end() && o->first == s; ++o) {
        auto e = std::lower_bound(byTrigger.begin(), byTrigger.end(),
                                  Entry{o->second, s, nullptr, nullptr}, byKey);
        if (e != byTrigger.end() && e->trigger == o->second && e->other == s) kill(*e);
    }
}

void OverlapBook::sweep() {
    if (dead == 0) return;
    std::erase_if(byTrigger, [](const Entry& e) { return !e.triggerCollider; });
    byTrigger.shrink_to_fit();
    reindex();
    dead = 0;
}

void OverlapBook::reindex() {
    byOther.clear();
    byOther.reserve(byTrigger.size());
    for (const Entry& e : byTrigger) byOther.push_back({e.other, e.trigger});
    std::sort(byOther.begin(), byOther.end());
    byOther.shrink_to_fit();
}

void OverlapBook::apply(const std::vector<Entry>& ends, const std::vector<Entry>& begins) {
    if (ends.empty() && begins.empty()) return;
    // A fresh list of the exact size: a level's worth of overlaps begins in one step, and the
    // slack of a grown vector would be a good share of what the book holds.
    std::vector<Entry> next;
    next.reserve(byTrigger.size() - ends.size() + begins.size());
    auto end = ends.begin();
    auto begin = begins.begin();
    for (const Entry& e : byTrigger) {
        while (begin != begins.end() && byKey(*begin, e)) next.push_back(*begin++);
        while (end != ends.end() && byKey(*end, e)) ++end;
        if (end != ends.end() && !byKey(e, *end)) {
            ++end; // this one ended
            continue;
        }
        next.push_back(e);
    }
    while (begin != begins.end()) next.push_back(*begin++);
    byTrigger = std::move(next);
    reindex();
}

// ---- One step's changes -------------------------------------------------------------------------

std::vector<OverlapEvent> PhysicsSpace::collectEvents() {
    book.sweep();
    std::vector<Entry> ends, begins;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> tested; // (trigger, other)
    auto consider = [&](Collider& trigger, Collider& other, bool touching) {
        const std::uint64_t t = trigger.sequence(), o = other.sequence();
        tested.push_back({t, o});
        const bool had = book.has(t, o);
        if (touching && !had) begins.push_back({t, o, &trigger, &other});
        if (!touching && had) ends.push_back({t, o, &trigger, &other});
    };
    for (Collider* m : moved) {
        const Collider::Body& mb = m->body_;
        if (!mb.inWorld()) continue;
        const std::uint64_t ms = m->sequence();
        auto want = [&](const Collider& o) {
            const Collider::Body& ob = o.body_;
            if (&o == m || (!mb.trigger && !ob.trigger)) return false;
            // A pair of two movers is looked at once, from the older one.
            return ob.moved < 0 || o.sequence() > ms;
        };
        tree.query(boundsOf(mb), want, [&](Collider& o) {
            const bool touching = touches(mb, o.body_);
            if (mb.trigger) consider(*m, o, touching);
            if (o.body_.trigger) consider(o, *m, touching);
        });
    }
    // A mover's stored overlap whose pair was not looked at has left that pair's bounds
    // altogether (or changed its role): the overlap is over.
    std::sort(tested.begin(), tested.end());
    auto untested = [&](std::uint64_t t, std::uint64_t o) {
        return !std::binary_search(tested.begin(), tested.end(), std::make_pair(t, o));
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> gone;
    for (Collider* m : moved) {
        const std::uint64_t s = m->sequence();
        auto it = std::lower_bound(book.byTrigger.begin(), book.byTrigger.end(),
                                   Entry{s, 0, nullptr, nullptr}, byKey);
        for (; it != book.byTrigger.end() && it->trigger == s; ++it)
            if (untested(s, it->other)) gone.push_back({s, it->other});
        auto o = std::lower_bound(book.byOther.begin(), book.byOther.end(),
                                  std::make_pair(s, std::uint64_t(0)));
        for (; o != book.byOther.end() && o->first == s; ++o)
            if (untested(o->second, s)) gone.push_back({o->second, s});
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (const auto& [t, o] : gone) {
        auto it = std::lower_bound(book.byTrigger.begin(), book.byTrigger.end(),
                                   Entry{t, o, nullptr, nullptr}, byKey);
        ends.push_back(*it);
    }
    std::sort(ends.begin(), ends.end(), byKey);
    std::sort(begins.begin(), begins.end(), byKey);
    std::vector<OverlapEvent> out;
    out.reserve(ends.size() + begins.size());
    for (const Entry& e : ends) out.push_back({false, e.triggerCollider, e.otherCollider});
    for (const Entry& e : begins) out.push_back({true, e.triggerCollider, e.otherCollider});
    book.apply(ends, begins);
    return out;
}

} // namespace qt::detail
