// The Bullet space: set-up, registration of colliders, keeping their collision objects in line with
// their transforms, and the fixed step.
#include "platform/physics_space.hpp"

#include "platform/game_object.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt::detail {

int maskOf(int group) {
    switch (group) {
    case kSolid:
        return kDynamic | kTrigger;
    case kTrigger:
        return kSolid | kTrigger | kBodyPart;
    case kBodyPart:
        return kTrigger;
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

ShapeKey shapeKeyOf(const Collider& c, Vec3 lossyScale) {
    ShapeKey k;
    if (const auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        k.sphere = true;
        k.dims = Vec3(s->radius, 0, 0);
    } else if (const auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        k.dims = b->size;
    }
    k.center = c.center;
    k.scale = lossyScale;
    return k;
}

namespace {

// Boxes keep a thin margin so that their corners stay (nearly) sharp: Bullet rounds box corners by
// the margin in the sphere-box test, and a 0.04 default would let a sphere near a corner miss.
constexpr btScalar kBoxMargin = 0.001f;
constexpr btScalar kMinExtent = 1e-5f;

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

} // namespace

PhysicsSpace::PhysicsSpace(PhysicsWorld& w) : owner(w) {
    world.setGravity(btVector3(0, 0, 0)); // each body gets its own gravity every step
    world.setForceUpdateAllAabbs(false);  // sleeping (unmoved) colliders keep their bounds
    dispatcher.setNearCallback(nearCallback);
    world.getSolverInfo().m_numIterations = 10;
}

PhysicsSpace::~PhysicsSpace() {
    for (Collider* c : colliders) {
        Collider::Body& b = *c->body_;
        if (b.inWorld) world.removeCollisionObject(&b.object);
        b.inWorld = false;
        b.space = nullptr;
    }
    for (Rigidbody* r : bodies) {
        Rigidbody::Body& b = *r->body_;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.space = nullptr;
    }
}

// ---- Registration -------------------------------------------------------------------------------

void PhysicsSpace::addCollider(Collider& c) {
    if (!c.body_) {
        c.body_ = std::make_shared<Collider::Body>();
        Collider::Body& b = *c.body_;
        b.sphere = dynamic_cast<SphereCollider*>(&c) != nullptr;
        if (b.sphere) {
            b.shape = std::make_unique<btSphereShape>(0.5f);
        } else {
            b.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            b.shape->setMargin(kBoxMargin);
        }
        b.object.setCollisionShape(b.shape.get());
        b.object.setUserPointer(&c);
        b.object.setUserIndex(int(ObjectKind::Collider));
    }
    Collider::Body& b = *c.body_;
    if (b.space) return;
    b.space = this;
    b.index = colliders.size();
    colliders.push_back(&c);
}

void PhysicsSpace::removeCollider(Collider& c) {
    if (!c.body_ || c.body_->space != this) return;
    Collider::Body& b = *c.body_;
    takeOut(c);
    if (b.movedIndex >= 0) {
        Collider* last = moved.back();
        moved[std::size_t(b.movedIndex)] = last;
        last->body_->movedIndex = b.movedIndex;
        moved.pop_back();
        b.movedIndex = -1;
    }
    Collider* last = colliders.back();
    colliders[b.index] = last;
    last->body_->index = b.index;
    colliders.pop_back();
    b.space = nullptr;
}

// ---- Colliders ----------------------------------------------------------------------------------

void PhysicsSpace::syncColliders() {
    for (std::size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
}

void PhysicsSpace::syncCollider(Collider& c) {
    Collider::Body& b = *c.body_;
    if (!c.enabled || !takesPart(c)) {
        if (b.inWorld) takeOut(c);
        return;
    }
    const int group = c.isTrigger ? kTrigger : (b.onBody ? kBodyPart : kSolid);
    const bool readd = !b.inWorld || group != b.group;
    const Transform& t = c.transform();
    const std::uint64_t version = t.version();
    Vec3 dims = b.sphere ? Vec3(static_cast<SphereCollider&>(c).radius, 0, 0)
                         : static_cast<BoxCollider&>(c).size;
    if (!readd && version == b.version && dims == b.dims && c.center == b.center) return;

    if (b.inWorld && b.group == kSolid) noteSolidChange(b.aabbMin, b.aabbMax);
    b.version = version;
    b.dims = dims;
    b.center = c.center;

    // World placement of the shape: the object's placement with the centre offset scaled in.
    const Vec3 scale = t.lossyScale();
    const Quat rotation = t.rotation();
    const Vec3 position = t.position() + rotation * (scale * c.center);
    detail::Placement& p = b.placement;
    p.position = glm::dvec3(position);
    p.rotation = glm::dquat(rotation);
    if (b.sphere) {
        const Vec3 s = glm::abs(scale);
        const float r = std::max(std::abs(dims.x) * std::max({s.x, s.y, s.z}), kMinExtent);
        p.radius = r;
        static_cast<btSphereShape&>(*b.shape).setUnscaledRadius(r);
    } else {
        const Vec3 half = glm::max(glm::abs(dims * scale) * 0.5f, Vec3(kMinExtent));
        p.halfExtents = glm::dvec3(half);
        const btScalar margin = std::min(kBoxMargin, std::min({half.x, half.y, half.z}));
        b.shape->setMargin(margin);
        b.shape->setImplicitShapeDimensions(toBt(half) - btVector3(margin, margin, margin));
    }
    b.object.setWorldTransform(btTransform(toBt(rotation), toBt(position)));

    if (readd) {
        if (b.inWorld) world.removeCollisionObject(&b.object);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.object.setCollisionFlags(flags);
        world.addCollisionObject(&b.object, group, maskOf(group));
        b.inWorld = true;
        b.group = group;
        b.trigger = c.isTrigger;
    }
    world.updateSingleAabb(&b.object);
    b.shape->getAabb(b.object.getWorldTransform(), b.aabbMin, b.aabbMax);
    if (group == kSolid) noteSolidChange(b.aabbMin, b.aabbMax);
    markMoved(c);
}

void PhysicsSpace::takeOut(Collider& c) {
    Collider::Body& b = *c.body_;
    if (!b.inWorld) return;
    world.removeCollisionObject(&b.object);
    b.inWorld = false;
    if (b.group == kSolid) noteSolidChange(b.aabbMin, b.aabbMax);
    b.group = 0;
    b.version = 0;
    dropOverlaps(c);
}

void PhysicsSpace::markMoved(Collider& c) {
    Collider::Body& b = *c.body_;
    b.object.forceActivationState(ACTIVE_TAG);
    if (b.movedIndex >= 0) return;
    b.movedIndex = std::ptrdiff_t(moved.size());
    moved.push_back(&c);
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

void PhysicsSpace::dropOverlaps(const Collider& c) {
    const std::uint64_t s = c.sequence();
    for (auto it = byTrigger.lower_bound({s, 0}); it != byTrigger.end() && it->first.first == s;) {
        byOther.erase({it->first.second, s});
        it = byTrigger.erase(it);
    }
    for (auto it = byOther.lower_bound({s, 0}); it != byOther.end() && it->first == s;) {
        byTrigger.erase({it->second, s});
        it = byOther.erase(it);
    }
}

// ---- Step ---------------------------------------------------------------------------------------

std::vector<OverlapEvent> PhysicsSpace::step(float dt) {
    syncBodies(true);
    syncColliders();
    wakeBodies();
    processed.clear();
    if (dt > 0)
        world.stepSimulation(dt,
                             0); // one internal step of exactly dt: no interpolation, no catch-up
    else
        world.performDiscreteCollisionDetection();
    writeBack();
    std::vector<OverlapEvent> events = collectEvents();
    // What moved has been looked at; it sleeps again until it moves.
    for (Collider* c : moved) {
        c->body_->movedIndex = -1;
        c->body_->object.forceActivationState(ISLAND_SLEEPING);
    }
    moved.clear();
    return events;
}

namespace {

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool colliders = o0->getUserIndex() == int(ObjectKind::Collider) &&
                           o1->getUserIndex() == int(ObjectKind::Collider);
    if (!colliders) {
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
        return;
    }
    // A pair of colliders always involves a trigger (the groups see to it); nothing responds to
    // it, so it needs no memory from step to step. Test it afresh on a scratch manifold instead of
    // letting Bullet keep an algorithm and a manifold for each of (in a big level) 100,000 pairs.
    if (!d.needsCollision(o0, o1)) return;
    auto& space = *static_cast<Dispatcher&>(d).space;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    btPersistentManifold& scratch = space.scratch;
    scratch.clearManifold();
    scratch.setBodies(o0, o1);
    bool touching = false;
    if (btCollisionAlgorithm* algo =
            d.findAlgorithm(&w0, &w1, &scratch, BT_CONTACT_POINT_ALGORITHMS)) {
        btManifoldResult result(&w0, &w1);
        result.setPersistentManifold(&scratch);
        algo->processCollision(&w0, &w1, info, &result);
        // Some algorithms write to the manifold given, others insist on one of their own.
        btManifoldArray manifolds;
        algo->getAllContactManifolds(manifolds);
        manifolds.push_back(&scratch);
        for (int i = 0; i < manifolds.size() && !touching; ++i)
            for (int k = 0; k < manifolds[i]->getNumContacts() && !touching; ++k)
                touching = manifolds[i]->getContactPoint(k).getDistance() <= 0;
        algo->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(algo);
    }
    scratch.clearManifold();
    space.processed.push_back({static_cast<Collider*>(o0->getUserPointer()),
                               static_cast<Collider*>(o1->getUserPointer()), touching});
}

} // namespace

std::vector<OverlapEvent> PhysicsSpace::collectEvents() {
    std::vector<std::pair<PairKey, OverlapEvent>> ends, begins;
    std::set<PairKey> seen;
    auto consider = [&](Collider* trigger, Collider* other, bool touching) {
        const PairKey key{trigger->sequence(), other->sequence()};
        seen.insert(key);
        const bool had = byTrigger.count(key) != 0;
        if (touching && !had) {
            byTrigger.emplace(key, std::make_pair(trigger, other));
            byOther.insert({key.second, key.first});
            begins.push_back({key, OverlapEvent{true, trigger, other}});
        } else if (!touching && had) {
            byTrigger.erase(key);
            byOther.erase({key.second, key.first});
            ends.push_back({key, OverlapEvent{false, trigger, other}});
        }
    };
    for (const Processed& p : processed) {
        if (p.a->body_->trigger) consider(p.a, p.b, p.touching);
        if (p.b->body_->trigger) consider(p.b, p.a, p.touching);
    }
    // A collider that moved but whose stored pair Bullet did not process has left that pair's
    // bounds altogether (or changed its role): the overlap is over.
    std::vector<PairKey> gone;
    for (Collider* c : moved) {
        const std::uint64_t s = c->sequence();
        for (auto it = byTrigger.lower_bound({s, 0}); it != byTrigger.end() && it->first.first == s;
             ++it)
            if (!seen.count(it->first)) gone.push_back(it->first);
        for (auto it = byOther.lower_bound({s, 0}); it != byOther.end() && it->first == s; ++it)
            if (!seen.count({it->second, s})) gone.push_back({it->second, s});
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (const PairKey& key : gone) {
        auto it = byTrigger.find(key);
        if (it == byTrigger.end()) continue;
        ends.push_back({key, OverlapEvent{false, it->second.first, it->second.second}});
        byOther.erase({key.second, key.first});
        byTrigger.erase(it);
    }
    auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    std::sort(ends.begin(), ends.end(), byKey);
    std::sort(begins.begin(), begins.end(), byKey);
    std::vector<OverlapEvent> out;
    out.reserve(ends.size() + begins.size());
    for (auto& e : ends) out.push_back(e.second);
    for (auto& e : begins) out.push_back(e.second);
    return out;
}

} // namespace qt::detail
