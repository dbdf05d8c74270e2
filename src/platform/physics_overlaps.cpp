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
    } else if (b.rotation == Quat(1, 0, 0, 0)) {
        reach = b.half; // what the turned sum below gives for no turn, to the bit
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
    bool straight; // not turned: the axes are the world's
};

Box boxOf(const Collider::Body& b) {
    // A box that is not turned (most blocks) skips the matrix: the quaternion's matrix is the
    // identity to the bit then.
    if (b.rotation == Quat(1, 0, 0, 0))
        return Box{glm::dvec3(b.position), glm::dmat3(1.0), glm::dvec3(b.half), true};
    return Box{glm::dvec3(b.position), glm::mat3_cast(glm::dquat(b.rotation)), glm::dvec3(b.half),
               false};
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
    if (a.straight && b.straight) {
        // What the products below give for two identities, to the bit.
        static const glm::dmat3 kAbsR =
            glm::dmat3(1.0 + kEps, kEps, kEps, kEps, 1.0 + kEps, kEps, kEps, kEps, 1.0 + kEps);
        r = glm::dmat3(1.0);
        absR = kAbsR;
    } else {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                r[i][j] = glm::dot(a.axes[i], b.axes[j]);
                absR[i][j] = std::abs(r[i][j]) + kEps;
            }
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

// boxBox for two boxes that are not turned, with the same sums in the same order: the
// rotation between them is the identity, so each projection of the distance is one of its
// components (the other terms are products with 0), and which face or edge test fails does not
// matter, only whether one does. Precondition: the distance is finite (a product with 0 of an
// infinite one is not 0).
bool straightBoxes(const glm::dvec3& d, const glm::dvec3& ah, const glm::dvec3& bh) {
    constexpr double kEps = 1e-12;
    constexpr double kOne = 1.0 + kEps;
    auto w = [](int i, int j) { return i == j ? kOne : kEps; }; // |r[i][j]| + kEps
    bool apart = false;
    for (int i = 0; i < 3; ++i) {
        const double rb = bh[0] * w(i, 0) + bh[1] * w(i, 1) + bh[2] * w(i, 2);
        apart |= std::abs(d[i]) > ah[i] + rb;
        const double ra = ah[0] * w(0, i) + ah[1] * w(1, i) + ah[2] * w(2, i);
        apart |= std::abs(d[i]) > ra + bh[i];
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        // j == i projects onto nothing (0 > a sum of sizes never holds); j == i1 onto d[i2],
        // j == i2 onto d[i1].
        for (int j : {i1, i2}) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = ah[i1] * w(i2, j) + ah[i2] * w(i1, j);
            const double rb = bh[j1] * w(i, j2) + bh[j2] * w(i, j1);
            apart |= std::abs(j == i1 ? d[i2] : d[i1]) > ra + rb;
        }
    }
    return !apart;
}

} // namespace

bool touches(const Collider::Body& a, const Collider::Body& b) {
    if (!a.sphere && !b.sphere && a.rotation == Quat(1, 0, 0, 0) &&
        b.rotation == Quat(1, 0, 0, 0)) {
        const glm::dvec3 d = glm::dvec3(b.position) - glm::dvec3(a.position);
        if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z))
            return straightBoxes(d, glm::dvec3(a.half), glm::dvec3(b.half));
    }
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

std::int32_t OverlapBook::add(Collider& trigger, Collider& other) {
    std::int32_t at = freeList;
    if (at >= 0) {
        freeList = entries[std::size_t(at)].nextOfTrigger;
    } else {
        at = std::int32_t(entries.size());
        entries.emplace_back();
        looked.push_back(0);
    }
    Entry& e = entries[std::size_t(at)];
    Collider::Body& tb = *trigger.body();
    Collider::Body& ob = *other.body();
    e = Entry{&trigger, &other, -1, tb.asTrigger, -1, ob.asOther};
    looked[std::size_t(at)] = 0;
    if (tb.asTrigger >= 0) entries[std::size_t(tb.asTrigger)].prevOfTrigger = at;
    if (ob.asOther >= 0) entries[std::size_t(ob.asOther)].prevOfOther = at;
    tb.asTrigger = at;
    ob.asOther = at;
    ++count;
    return at;
}

void OverlapBook::remove(std::int32_t at) {
    Entry& e = entries[std::size_t(at)];
    if (e.prevOfTrigger >= 0)
        entries[std::size_t(e.prevOfTrigger)].nextOfTrigger = e.nextOfTrigger;
    else
        e.trigger->body()->asTrigger = e.nextOfTrigger;
    if (e.nextOfTrigger >= 0) entries[std::size_t(e.nextOfTrigger)].prevOfTrigger = e.prevOfTrigger;
    if (e.prevOfOther >= 0)
        entries[std::size_t(e.prevOfOther)].nextOfOther = e.nextOfOther;
    else
        e.other->body()->asOther = e.nextOfOther;
    if (e.nextOfOther >= 0) entries[std::size_t(e.nextOfOther)].prevOfOther = e.prevOfOther;
    e = Entry{};
    e.nextOfTrigger = freeList;
    freeList = at;
    if (--count == 0) {
        // A level's worth of overlaps went with its scene: give the pool back.
        release(entries);
        release(looked);
        freeList = -1;
    }
}

void OverlapBook::drop(Collider& c) {
    const Collider::Body& b = *c.body();
    while (b.asTrigger >= 0) remove(b.asTrigger);
    while (b.asOther >= 0) remove(b.asOther);
}

// ---- One step's changes -------------------------------------------------------------------------

namespace {
struct Change {
    std::uint64_t trigger, other;
    Collider* triggerCollider;
    Collider* otherCollider;
    std::int32_t entry; // in the book (ends), -1 (begins)
};
bool byKey(const Change& x, const Change& y) {
    return x.trigger != y.trigger ? x.trigger < y.trigger : x.other < y.other;
}
// A mover's stored overlaps in one role, by the sequence of the collider on the other side.
using Stored = std::vector<std::pair<std::uint64_t, std::int32_t>>;
std::int32_t find(const Stored& s, std::uint64_t partner) {
    auto it = std::lower_bound(s.begin(), s.end(), std::make_pair(partner, std::int32_t(-1)));
    return it != s.end() && it->first == partner ? it->second : -1;
}
} // namespace

std::vector<OverlapEvent> PhysicsSpace::collectEvents() {
    // Only pairs with a collider that moved can change: each is looked at once, from one of its
    // movers, and the movers' stored overlaps that were not looked at (the pair's bounds parted,
    // or a role changed) are over. The work is that of the movers' candidates and overlaps,
    // whatever the rest of the level holds.
    std::vector<Change> ends, begins;
    const std::uint8_t stamp = book.nextLook();
    auto roomFor = [&] { return book.count + begins.size() < PhysicsWorld::kMaxOverlaps; };
    Stored asTrigger, asOther;
    // A solid mover looks only for triggers that stayed: its pairs with triggers that moved are
    // looked at from their side. Once a whole level has joined (every trigger moved), solids need
    // not look at all.
    const std::vector<ColliderTree::BuildItem>& built = tree.built();
    const bool joined = book.count == 0 && !built.empty() && tree.builtStill() == 0;
    std::size_t movedTriggers = 0;
    if (!joined)
        for (const Collider* m : moved)
            if (m->body_.inWorld() && m->body_.trigger) ++movedTriggers;
    const bool stillTriggers = triggersInWorld > movedTriggers;
    if (joined) {
        // Everything in the world moved (a level joined) and the tree was just built from it,
        // and nothing overlaps yet: each trigger looks for its pairs in the build's own boxes.
        // The pairs and the order of checks are those of the loop below.
        begins.reserve(built.size() / 2);
        // The triggers of one leaf share one walk of the tree, with the union of their boxes:
        // it reaches every leaf each of their own walks would, in the same order, and a few
        // more, whose items then fail the trigger's own box as they would have failed a node.
        std::vector<std::int32_t> near;
        std::int32_t nearOf = -1; // the leaf `near` was found for
        for (std::size_t i = 0; i < built.size(); ++i) {
            // The exact tests read the colliders' bodies, and a trigger's partners mostly sit
            // beside it in its leaf: ask for the bodies a little ahead.
            if (i + 16 < built.size()) {
                const char* ahead = reinterpret_cast<const char*>(built[i + 16].collider->body());
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            const ColliderTree::BuildItem& t = built[i];
            if (!t.trigger) continue;
            if (!roomFor()) {
                capRefused = true;
                continue;
            }
            if (t.leaf != nearOf) {
                nearOf = t.leaf;
                const auto [first, last] = tree.itemsOf(t.leaf);
                Aabb box = t.box;
                for (std::int32_t k = first; k < last; ++k)
                    if (built[std::size_t(k)].trigger) {
                        box.min = glm::min(box.min, built[std::size_t(k)].box.min);
                        box.max = glm::max(box.max, built[std::size_t(k)].box.max);
                    }
                tree.leavesNear(std::int32_t(i), box, near);
            }
            const Collider::Body& tb = t.collider->body_;
            auto look = [&](std::int32_t j) {
                const ColliderTree::BuildItem& o = built[std::size_t(j)];
                if (std::size_t(j) == i || (o.trigger && o.sequence < t.sequence) ||
                    !overlap(t.box, o.box))
                    return;
                int touching = -1;
                auto consider = [&](const ColliderTree::BuildItem& trigger,
                                    const ColliderTree::BuildItem& other) {
                    if (!roomFor()) {
                        capRefused = true;
                        return;
                    }
                    if (touching < 0) touching = touches(tb, o.collider->body_) ? 1 : 0;
                    if (touching == 1)
                        begins.push_back({trigger.sequence, other.sequence, trigger.collider,
                                          other.collider, -1});
                };
                consider(t, o);
                if (o.trigger) consider(o, t);
            };
            for (const std::int32_t leaf : near) {
                const auto [first, last] = tree.itemsOf(leaf);
                for (std::int32_t j = first; j < last; ++j) look(j);
            }
        }
    }
    for (Collider* m : moved) {
        if (joined) break; // looked at above
        const Collider::Body& mb = m->body_;
        if (!mb.inWorld() || (!mb.trigger && !stillTriggers)) continue;
        asTrigger.clear();
        asOther.clear();
        for (std::int32_t e = mb.asTrigger; e >= 0; e = book.entries[std::size_t(e)].nextOfTrigger)
            asTrigger.push_back({book.entries[std::size_t(e)].other->sequence(), e});
        for (std::int32_t e = mb.asOther; e >= 0; e = book.entries[std::size_t(e)].nextOfOther)
            asOther.push_back({book.entries[std::size_t(e)].trigger->sequence(), e});
        // Past the cap, a mover with no overlaps can neither end nor begin one.
        if (asTrigger.empty() && asOther.empty() && !roomFor()) {
            capRefused = true;
            continue;
        }
        std::sort(asTrigger.begin(), asTrigger.end());
        std::sort(asOther.begin(), asOther.end());
        const std::uint64_t ms = m->sequence();
        auto want = [&](const Collider& o) {
            const Collider::Body& ob = o.body_;
            if (&o == m) return false;
            if (ob.moved < 0) return mb.trigger || ob.trigger;
            // A pair of two movers is looked at once: from its trigger, or the older of two.
            if (mb.trigger != ob.trigger) return mb.trigger;
            return mb.trigger && o.sequence() > ms;
        };
        tree.query(boundsOf(mb), want, [&](Collider& o) {
            int touching = -1; // tested only when it matters
            auto isTouching = [&] {
                if (touching < 0) touching = touches(mb, o.body_) ? 1 : 0;
                return touching == 1;
            };
            auto consider = [&](Collider& trigger, Collider& other, std::int32_t e) {
                if (e >= 0) {
                    book.looked[std::size_t(e)] = stamp;
                    if (!isTouching())
                        ends.push_back({trigger.sequence(), other.sequence(), &trigger, &other, e});
                } else if (roomFor()) {
                    if (isTouching())
                        begins.push_back(
                            {trigger.sequence(), other.sequence(), &trigger, &other, -1});
                } else {
                    capRefused = true;
                }
            };
            const std::uint64_t os = o.sequence();
            if (mb.trigger) consider(*m, o, find(asTrigger, os));
            if (o.body_.trigger) consider(o, *m, find(asOther, os));
        });
    }
    // The movers' stored overlaps that were not looked at are over (none if none are stored).
    if (book.count > 0)
        for (Collider* m : moved) {
            if (!m->body_.inWorld()) continue;
            book.forEachOf(*m, [&](std::int32_t e) {
                if (book.looked[std::size_t(e)] == stamp) return;
                book.looked[std::size_t(e)] = stamp; // once, though both its colliders moved
                const OverlapBook::Entry& en = book.entries[std::size_t(e)];
                ends.push_back(
                    {en.trigger->sequence(), en.other->sequence(), en.trigger, en.other, e});
            });
        }
    std::sort(ends.begin(), ends.end(), byKey);
    std::sort(begins.begin(), begins.end(), byKey);
    std::vector<OverlapEvent> out;
    out.reserve(ends.size() + begins.size());
    for (const Change& e : ends) out.push_back({false, e.triggerCollider, e.otherCollider});
    for (const Change& e : begins) out.push_back({true, e.triggerCollider, e.otherCollider});
    for (const Change& e : ends) book.remove(e.entry);
    // A level's worth of overlaps begins in the first step: room for exactly that, and later
    // growth with little slack, as the pool is a good share of what a level at rest holds.
    const std::size_t needed = book.count + begins.size();
    if (needed > book.entries.capacity())
        book.reserve(std::max(needed, book.entries.capacity() / 8 * 9));
    for (const Change& e : begins) book.add(*e.triggerCollider, *e.otherCollider);
    return out;
}

} // namespace qt::detail
