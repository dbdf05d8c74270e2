// The physics space: set-up, registration of colliders, keeping their synced placements (and the
// tree) in line with their components and transforms, and the fixed step.
#include "platform/physics_space.hpp"

#include "platform/game_object.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qt::detail {

int maskOf(int group) {
    switch (group) {
    case kSolid:
        return kDynamic;
    case kDynamic:
        return kSolid | kDynamic | kKinematic;
    case kKinematic:
        return kDynamic;
    default:
        return 0;
    }
}

bool takesPart(const Component& c) {
    const GameObject& o = c.gameObject();
    return o.isLive() && !o.isTemplate() && !o.destroyPending() && o.activeInHierarchy();
}

Vec3 dimsOf(const Collider& c) {
    return c.body()->sphere ? Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0)
                            : static_cast<const BoxCollider&>(c).size;
}

ShapeKey shapeKeyOf(const Collider& c, Vec3 lossyScale) {
    ShapeKey k;
    k.sphere = c.body()->sphere;
    k.dims = dimsOf(c);
    k.center = c.center;
    k.scale = lossyScale;
    return k;
}

Vec3 halfExtentsOf(bool sphere, Vec3 dims, Vec3 scale) {
    constexpr float kMinExtent = 1e-5f;
    if (sphere) {
        const Vec3 s = glm::abs(scale);
        return Vec3(std::max(std::abs(dims.x) * std::max({s.x, s.y, s.z}), kMinExtent), 0, 0);
    }
    return glm::max(glm::abs(dims * scale) * 0.5f, Vec3(kMinExtent));
}

PhysicsSpace::PhysicsSpace(PhysicsWorld& w) : owner(w) {
    world.setGravity(btVector3(0, 0, 0)); // each body gets its own gravity every step
    world.setForceUpdateAllAabbs(false);  // sleeping (unmoved) stand-ins keep their bounds
    world.getSolverInfo().m_numIterations = 10;
}

PhysicsSpace::~PhysicsSpace() {
    for (Collider* c : colliders) {
        Collider::Body& b = c->body_;
        b.group = 0;
        b.standIn = -1;
        b.item = b.leaf = -1;
        b.moved = b.index = b.pending = -1;
        b.asTrigger = b.asOther = -1;
        b.space = nullptr;
    }
    for (const auto& s : standIns) world.removeCollisionObject(&s->object);
    for (Rigidbody* r : bodies) {
        Rigidbody::Body& b = *r->body_;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.space = nullptr;
    }
}

// ---- Registration -------------------------------------------------------------------------------

void PhysicsSpace::addCollider(Collider& c) {
    Collider::Body& b = c.body_;
    if (b.space) return;
    b.sphere = dynamic_cast<SphereCollider*>(&c) != nullptr;
    b.space = this;
    b.index = std::int32_t(colliders.size());
    colliders.push_back(&c);
    ++c.transform().colliders_;
    queue(c);
}

void PhysicsSpace::queue(Collider& c) {
    Collider::Body& b = c.body_;
    if (b.space != this || b.pending >= 0) return;
    b.pending = std::int32_t(pending.size());
    pending.push_back(&c);
}

void PhysicsSpace::touch(const GameObject& o) {
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) queue(*c);
}

void PhysicsSpace::removeCollider(Collider& c) {
    Collider::Body& b = c.body_;
    if (b.space != this) return;
    takeOut(c);
    --c.transform().colliders_;
    if (b.pending >= 0) {
        Collider* last = pending.back();
        pending[std::size_t(b.pending)] = last;
        last->body_.pending = b.pending;
        pending.pop_back();
        b.pending = -1;
    }
    if (b.moved >= 0) {
        Collider* last = moved.back();
        moved[std::size_t(b.moved)] = last;
        last->body_.moved = b.moved;
        moved.pop_back();
        b.moved = -1;
    }
    Collider* last = colliders.back();
    colliders[std::size_t(b.index)] = last;
    last->body_.index = b.index;
    colliders.pop_back();
    b.index = -1;
    b.space = nullptr;
    if (colliders.empty()) {
        tree.clear();
        release(colliders);
        release(moved);
        release(pending);
    }
}

// ---- Colliders ----------------------------------------------------------------------------------

void PhysicsSpace::syncColliders() {
    // Only the colliders that heard of a change (their transform or an ancestor was written,
    // their fields, object or body changed): the rest are synced already. They go in the order
    // of the collider list, as a sync of every collider would take them, so that the tree and
    // the stand-ins (and with them Bullet's order) come out the same.
    // When most of the world is joining (a level into an empty world), the walk also reads
    // what the tree's build needs, while each collider is at hand.
    std::vector<ColliderTree::BuildItem> items;
    std::size_t still = 0;
    const bool collect = tree.size() < pending.size();
    if (pending.size() > colliders.size() / 8) {
        // Most of the level (a scene that just joined): a walk of the list beats a sort.
        const std::size_t n = colliders.size();
        // Room ahead for everything queued: grown push by push, a level's join would copy
        // these lists over and over.
        moved.reserve(moved.size() + pending.size());
        tree.reserveLoose(pending.size());
        if (collect) items.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each collider leads to its object and transform elsewhere on the heap: ask for
            // them ahead, as the frame's tick loop does.
            if (i + 16 < n) {
                // A collider spans three cache lines, its body most of them.
                const char* ahead = reinterpret_cast<const char*>(colliders[i + 16]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(ahead + 128);
            }
            if (i + 8 < n) __builtin_prefetch(&colliders[i + 8]->gameObject());
            if (i + 4 < n) __builtin_prefetch(&colliders[i + 4]->transform());
            Collider& c = *colliders[i];
            if (c.body_.pending >= 0) {
                c.body_.pending = -1;
                syncCollider(c);
            }
            if (collect && c.body_.inWorld()) {
                items.push_back(ColliderTree::itemOf(c));
                still += std::size_t(c.body_.moved < 0);
            }
        }
    } else {
        std::sort(pending.begin(), pending.end(), [](const Collider* x, const Collider* y) {
            return x->body_.index < y->body_.index;
        });
        for (Collider* c : pending) {
            c->body_.pending = -1;
            syncCollider(*c);
        }
    }
    pending.clear();
    if (pending.capacity() > 1024) release(pending); // a whole level joined in one step
    owner.clock_.endSweep();
#ifndef NDEBUG
    checkNothingMissed();
#endif
    if (tree.needsRebuild()) {
        if (items.empty())
            tree.rebuild(colliders);
        else
            tree.rebuild(std::move(items), still);
    }
}

// The world placement of a transform and the newest version on its parent chain, in one walk
// up the chain. The arithmetic is Transform's own (position(), rotation(), lossyScale()), so the
// result is the same to the bit.
std::uint64_t PhysicsSpace::worldOf(const Transform& t, Vec3& position, Quat& rotation,
                                    Vec3& scale) {
    if (!t.parent_) {
        position = t.localPosition_;
        rotation = t.localRotation_;
        scale = t.localScale_;
        return t.version_;
    }
    Vec3 p, s;
    Quat r;
    const std::uint64_t v = worldOf(*t.parent_, p, r, s);
    position = p + r * (s * t.localPosition_);
    rotation = r * t.localRotation_;
    scale = s * t.localScale_;
    return std::max(v, t.version_);
}

namespace {
// A collider's placement as a sync would write it.
struct Placement {
    Vec3 position;
    Quat rotation;
    Vec3 half;
};
bool same(const Placement& p, const Collider::Body& b) {
    // Bit for bit: the same inputs give the same bits, and a NaN equals itself here.
    return std::memcmp(&p.position, &b.position, sizeof p.position) == 0 &&
           std::memcmp(&p.rotation, &b.rotation, sizeof p.rotation) == 0 &&
           std::memcmp(&p.half, &b.half, sizeof p.half) == 0;
}
} // namespace

bool PhysicsSpace::isSynced(const Collider& c) const {
    const Collider::Body& b = c.body_;
    if (!c.isEnabled() || !takesPart(c)) return !b.inWorld();
    const int group = c.isTrigger ? kTrigger : (b.onBody ? kBodyPart : kSolid);
    Vec3 position, scale;
    Quat rotation;
    const std::uint64_t version = worldOf(c.transform(), position, rotation, scale);
    const Placement now{position + rotation * (scale * c.center), rotation,
                        halfExtentsOf(b.sphere, dimsOf(c), scale)};
    return b.inWorld() && group == b.group && version == b.version && same(now, b);
}

// Debug builds check that every change reached the world: a write that bypasses setEnabled,
// fieldsWritten or the transform would leave a collider behind, silently.
void PhysicsSpace::checkNothingMissed() const {
    std::size_t triggers = 0;
    for (const Collider* c : colliders) {
        if (c->body_.group == kTrigger) ++triggers;
        if (isSynced(*c)) continue;
        std::fprintf(stderr, "physics: collider on \"%s\" changed without telling the world\n",
                     c->gameObject().name.c_str());
        std::abort();
    }
    if (triggers != triggersInWorld) {
        std::fprintf(stderr, "physics: %zu triggers in the world, %zu counted\n", triggers,
                     triggersInWorld);
        std::abort();
    }
}

void PhysicsSpace::syncCollider(Collider& c) {
    Collider::Body& b = c.body_;
    if (!c.isEnabled() || !takesPart(c)) {
        if (b.inWorld()) takeOut(c);
        return;
    }
    const int group = c.isTrigger ? kTrigger : (b.onBody ? kBodyPart : kSolid);
    const bool entering = !b.inWorld();
    const bool fields = b.fieldsChanged;
    b.fieldsChanged = false;
    Vec3 position, scale;
    Quat rotation;
    const std::uint64_t version = worldOf(c.transform(), position, rotation, scale);
    const bool kept = !entering && group == b.group && version == b.version;
    if (kept && !fields) return;
    // World placement of the shape: the object's placement with the centre offset scaled in.
    const Placement now{position + rotation * (scale * c.center), rotation,
                        halfExtentsOf(b.sphere, dimsOf(c), scale)};
    // Fields written without a change of shape (the same values again) move nothing.
    if (kept && same(now, b)) return;

    if (b.group == kSolid) noteSolidChange(b);
    b.version = version;
    b.position = now.position;
    b.rotation = now.rotation;
    b.half = now.half;
    triggersInWorld += std::size_t(group == kTrigger) - std::size_t(b.group == kTrigger);
    b.group = std::uint16_t(group);
    b.trigger = c.isTrigger;
    if (entering) {
        tree.insert(c);
    } else {
        tree.moved(c);
    }
    if (b.standIn >= 0) {
        if (group == kSolid) {
            updateStandIn(c);
        } else {
            releaseStandIn(c);
        }
    }
    if (group == kSolid) noteSolidChange(b);
    markMoved(c);
}

void PhysicsSpace::takeOut(Collider& c) {
    Collider::Body& b = c.body_;
    if (!b.inWorld()) return;
    if (b.group == kSolid) noteSolidChange(b);
    if (b.standIn >= 0) releaseStandIn(c);
    tree.erase(c);
    if (b.group == kTrigger) --triggersInWorld;
    b.group = 0;
    b.trigger = false;
    b.version = 0;
    book.drop(c);
}

void PhysicsSpace::markMoved(Collider& c) {
    Collider::Body& b = c.body_;
    if (b.moved >= 0) return;
    b.moved = std::int32_t(moved.size());
    moved.push_back(&c);
}

void PhysicsSpace::noteSolidChange(const Collider::Body& b) {
    // Only rigid bodies ask what changed; a body that joins later starts awake anyway.
    if (bodies.empty()) return;
    const Aabb box = boundsOf(b);
    noteSolidChange(toBt(box.min), toBt(box.max));
}

void PhysicsSpace::noteSolidChange(const btVector3& mn, const btVector3& mx) {
    if (!solidsChanged) {
        changedMin = mn;
        changedMax = mx;
        solidsChanged = true;
        return;
    }
    changedMin.setMin(mn);
    changedMax.setMax(mx);
}

// ---- Step ---------------------------------------------------------------------------------------

std::vector<OverlapEvent> PhysicsSpace::step(float dt) {
    ++stepCount;
    syncBodies(true);
    syncColliders();
    placeStandIns(dt);
    wakeBodies();
    std::vector<OverlapEvent> events = collectEvents();
    if (dt > 0)
        world.stepSimulation(dt,
                             0); // one internal step of exactly dt: no interpolation, no catch-up
    else
        world.performDiscreteCollisionDetection();
    writeBack();
    // What moved has been looked at. Stand-ins sleep until their solid moves: Bullet then skips
    // the pair of a stand-in and a body that sleeps too.
    for (Collider* c : moved) c->body_.moved = -1;
    moved.clear();
    tree.releaseBuilt();
    for (const auto& s : standIns) s->object.forceActivationState(ISLAND_SLEEPING);
    if (moved.capacity() > 1024) release(moved); // a whole level joined in one step
    return events;
}

} // namespace qt::detail
