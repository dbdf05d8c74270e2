// Rigid bodies in the Bullet world: their shape from the colliders on their object, the kinematic
// and gravity switches read every step, added accelerations, writing dynamic bodies back into
// their transforms, and the stand-ins of the solids near dynamic bodies.
#include "platform/game_object.hpp"
#include "platform/physics_space.hpp"
#include "platform/transform.hpp"

#include <algorithm>

namespace qt::detail {

namespace {
constexpr float kMinMass = 1e-4f;
// Boxes keep a thin margin so that their corners stay (nearly) sharp: Bullet rounds box corners by
// the margin, and a 0.04 default would let a body near a corner miss.
constexpr btScalar kBoxMargin = 0.001f;
// A solid within this distance of a dynamic body's bounds (plus a step of its motion) gets its
// stand-in; one left out of reach this many steps loses it again.
constexpr float kStandInReach = 0.5f;
constexpr std::uint64_t kStandInKeep = 50;

btScalar boxMarginOf(Vec3 half) {
    return std::min(kBoxMargin, std::min({half.x, half.y, half.z}));
}

void shapeStandIn(StandIn& s, const Collider::Body& b) {
    if (b.sphere) {
        static_cast<btSphereShape&>(*s.shape).setUnscaledRadius(b.half.x);
    } else {
        const btScalar margin = boxMarginOf(b.half);
        s.shape->setMargin(margin);
        s.shape->setImplicitShapeDimensions(toBt(b.half) - btVector3(margin, margin, margin));
    }
    s.object.setWorldTransform(btTransform(toBt(b.rotation), toBt(b.position)));
}

btTransform objectPlacement(const Transform& t) {
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}
} // namespace

void PhysicsSpace::setOnBody(Collider& c, bool on) {
    if (c.body_.onBody == on) return;
    c.body_.onBody = on; // its role changes with it
    queue(c);
}

void PhysicsSpace::addBody(Rigidbody& r) {
    if (!r.body_) {
        r.body_ = std::make_shared<Rigidbody::Body>();
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape);
        r.body_->body = std::make_unique<btRigidBody>(info);
        r.body_->body->setUserPointer(&r);
        r.body_->body->setUserIndex(int(ObjectKind::Body));
    }
    Rigidbody::Body& b = *r.body_;
    if (b.space) return;
    b.space = this;
    b.index = bodies.size();
    bodies.push_back(&r);
}

void PhysicsSpace::removeBody(Rigidbody& r) {
    if (!r.body_ || r.body_->space != this) return;
    Rigidbody::Body& b = *r.body_;
    takeOut(r);
    // Its colliders are plain colliders again.
    for (const auto& comp : r.gameObject().components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) setOnBody(*c, false);
    Rigidbody* last = bodies.back();
    bodies[b.index] = last;
    last->body_->index = b.index;
    bodies.pop_back();
    b.space = nullptr;
}

void PhysicsSpace::takeOut(Rigidbody& r) {
    Rigidbody::Body& b = *r.body_;
    if (!b.inWorld) return;
    btVector3 mn, mx;
    b.body->getAabb(mn, mx);
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
    // Bodies resting on this one must notice it is gone.
    noteSolidChange(mn, mx);
}

void PhysicsSpace::syncBodies(bool stepping) {
    for (std::size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i], stepping);
}

void PhysicsSpace::rebuildBodyShape(Rigidbody& r, std::vector<ShapeKey> keys) {
    Rigidbody::Body& b = *r.body_;
    b.keys = std::move(keys);
    b.parts.clear();
    b.shape.reset();
    b.centerOfMass = Vec3(0);
    if (b.keys.empty()) {
        // No collider: the body still falls, but touches nothing.
        b.body->setCollisionShape(&emptyShape);
        b.inertia = btVector3(1, 1, 1);
        return;
    }
    // The body's frame sits at the mean of its colliders' centres, so that an off-centre collider
    // turns about its own middle, not about the object's pivot.
    for (const ShapeKey& k : b.keys) b.centerOfMass += k.center * k.scale;
    b.centerOfMass /= float(b.keys.size());
    auto compound = std::make_unique<btCompoundShape>(false, int(b.keys.size()));
    for (const ShapeKey& k : b.keys) {
        std::unique_ptr<btConvexInternalShape> part;
        const Vec3 half = halfExtentsOf(k.sphere, k.dims, k.scale);
        if (k.sphere) {
            part = std::make_unique<btSphereShape>(half.x);
        } else {
            part = std::make_unique<btBoxShape>(toBt(half));
            part->setMargin(boxMarginOf(half));
        }
        btTransform local;
        local.setIdentity();
        local.setOrigin(toBt(k.center * k.scale - b.centerOfMass));
        compound->addChildShape(local, part.get());
        b.parts.push_back(std::move(part));
    }
    if (b.parts.size() == 1) {
        b.parts[0]->calculateLocalInertia(1, b.inertia);
    } else {
        compound->calculateLocalInertia(1, b.inertia);
    }
    b.body->setCollisionShape(compound.get());
    b.shape = std::move(compound);
}

void PhysicsSpace::syncBody(Rigidbody& r, bool stepping) {
    Rigidbody::Body& b = *r.body_;
    const bool wanted = takesPart(r);
    // The object's non-trigger colliders are this body's shape.
    std::vector<ShapeKey> keys;
    const Transform& t = r.transform();
    const std::uint64_t version = t.version();
    Vec3 scale(1);
    bool scaleRead = false;
    for (const auto& comp : r.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->body_.space != this) continue;
        setOnBody(*c, wanted && !c->isTrigger);
        if (!wanted || c->isTrigger || !c->isEnabled()) continue;
        if (!scaleRead) {
            scale = t.lossyScale();
            scaleRead = true;
        }
        keys.push_back(shapeKeyOf(*c, scale));
    }
    if (!wanted) {
        takeOut(r);
        return;
    }
    btRigidBody& body = *b.body;
    const bool shapeChanged = keys != b.keys;
    const float mass = std::max(r.mass, kMinMass);
    const bool kinematic = r.isKinematic;
    const bool entering = !b.inWorld;
    if (entering || shapeChanged || kinematic != b.kinematic || mass != b.mass) {
        if (b.inWorld) world.removeRigidBody(&body);
        if (shapeChanged || entering) rebuildBodyShape(r, std::move(keys));
        const bool wasKinematic = b.kinematic;
        b.kinematic = kinematic;
        b.mass = mass;
        if (kinematic) {
            // setMassProps(0) marks the body static; a kinematic one must not be (Bullet would
            // then neither track its motion nor let it push dynamic bodies along).
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(
                (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, b.inertia * mass);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
            if (entering || wasKinematic) {
                // Let go where it was held: no velocity carried over from being moved by hand.
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
            }
        }
        body.updateInertiaTensor();
        const bool hasShape = body.getCollisionShape() != &emptyShape;
        const int group = kinematic ? kKinematic : kDynamic;
        world.addRigidBody(&body, group, hasShape ? maskOf(group) : 0);
        b.inWorld = true;
        b.version = 0; // place it from its transform below
    }

    // Placement: kinematic bodies follow their transform; a dynamic body whose transform was set
    // from outside (the logic, a tween, a parent) is moved there, keeping its velocity.
    if (version != b.version) {
        btTransform place = objectPlacement(t);
        place.setOrigin(place(toBt(b.centerOfMass)));
        body.setWorldTransform(place);
        if (!kinematic || entering) body.setInterpolationWorldTransform(place);
        if (!kinematic) body.activate(true);
        world.updateSingleAabb(&body);
        b.version = version;
    }
    if (!stepping) return;

    if (r.velocityDirty_) {
        r.velocityDirty_ = false;
        if (!kinematic) {
            body.setLinearVelocity(toBt(r.velocity_));
            body.activate(true);
        }
    }
    Vec3 accel = r.pendingAcceleration_;
    r.pendingAcceleration_ = Vec3(0);
    if (kinematic) {
        body.setGravity(btVector3(0, 0, 0));
        return;
    }
    if (r.useGravity) accel += owner.gravity;
    const btVector3 g = toBt(accel);
    if (g != body.getGravity()) body.activate(true);
    body.setGravity(g);
}

void PhysicsSpace::wakeBodies() {
    if (!solidsChanged) return;
    solidsChanged = false;
    for (Rigidbody* r : bodies) {
        Rigidbody::Body& b = *r->body_;
        if (!b.inWorld || b.kinematic || b.body->isActive()) continue;
        btVector3 mn, mx;
        b.body->getAabb(mn, mx);
        if (TestAabbAgainstAabb2(mn, mx, changedMin, changedMax)) b.body->activate(true);
    }
}

void PhysicsSpace::writeBack() {
    for (Rigidbody* r : bodies) {
        Rigidbody::Body& b = *r->body_;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        r->velocity_ = toVec(body.getLinearVelocity());
        if (b.kinematic || !body.isActive()) continue;
        const btTransform& place = body.getWorldTransform();
        const Quat rotation = toQuat(place.getRotation());
        const Vec3 position = toVec(place.getOrigin()) - rotation * b.centerOfMass;
        Transform& t = r->transform();
        t.setPosition(position);
        t.setRotation(rotation);
        b.version = t.version();
    }
}

// ---- Stand-ins ----------------------------------------------------------------------------------

void PhysicsSpace::placeStandIns(float dt) {
    if (standIns.empty() && bodies.empty()) return;
    for (Rigidbody* r : bodies) {
        Rigidbody::Body& rb = *r->body_;
        if (!rb.inWorld || rb.kinematic || rb.body->getCollisionShape() == &emptyShape) continue;
        btVector3 mn, mx;
        rb.body->getAabb(mn, mx);
        const Vec3 reach =
            Vec3(kStandInReach) + glm::abs(toVec(rb.body->getLinearVelocity())) * (2 * dt);
        const Aabb near{toVec(mn) - reach, toVec(mx) + reach};
        auto solid = [](const Collider& c) { return c.body()->group == kSolid; };
        fresh.clear();
        tree.query(near, solid, [&](Collider& c) {
            Collider::Body& b = c.body_;
            if (b.standIn < 0) {
                fresh.push_back(&c);
                return;
            }
            standIns[std::size_t(b.standIn)]->lastNear = stepCount;
        });
        // New stand-ins join Bullet in creation order: the order the tree visits its leaves in
        // is no part of a level, and Bullet's results depend on the order of its objects.
        std::sort(fresh.begin(), fresh.end(), [](const Collider* x, const Collider* y) {
            return x->sequence() < y->sequence();
        });
        for (Collider* c : fresh) addStandIn(*c);
    }
    for (std::size_t i = standIns.size(); i-- > 0;)
        if (standIns[i]->lastNear + kStandInKeep < stepCount) releaseStandIn(*standIns[i]->owner);
}

void PhysicsSpace::addStandIn(Collider& c) {
    Collider::Body& b = c.body_;
    auto s = std::make_unique<StandIn>();
    if (b.sphere) {
        s->shape = std::make_unique<btSphereShape>(0.5f);
    } else {
        s->shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    }
    s->owner = &c;
    s->lastNear = stepCount;
    s->object.setCollisionShape(s->shape.get());
    s->object.setUserPointer(&c);
    s->object.setUserIndex(int(ObjectKind::Collider));
    s->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    shapeStandIn(*s, b);
    world.addCollisionObject(&s->object, kSolid, maskOf(kSolid));
    b.standIn = std::int32_t(standIns.size());
    standIns.push_back(std::move(s));
}

void PhysicsSpace::updateStandIn(Collider& c) {
    StandIn& s = *standIns[std::size_t(c.body_.standIn)];
    shapeStandIn(s, c.body_);
    world.updateSingleAabb(&s.object);
    s.object.forceActivationState(ACTIVE_TAG);
}

void PhysicsSpace::releaseStandIn(Collider& c) {
    Collider::Body& b = c.body_;
    const std::size_t at = std::size_t(b.standIn);
    world.removeCollisionObject(&standIns[at]->object);
    if (at + 1 != standIns.size()) {
        standIns[at] = std::move(standIns.back());
        standIns[at]->owner->body_.standIn = std::int32_t(at);
    }
    standIns.pop_back();
    b.standIn = -1;
}

} // namespace qt::detail
