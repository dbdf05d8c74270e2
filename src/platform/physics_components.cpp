// Collider and Rigidbody components: their fields for scene files, and how they join and leave the
// engine's physics world. PhysicsWorld's public face forwards to its Bullet space.
#include "platform/engine.hpp"
#include "platform/physics_space.hpp"

namespace qt {

// ---- Components ---------------------------------------------------------------------------------

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    reflectBase(t);
    t.field("size", &BoxCollider::size);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    reflectBase(t);
    t.field("radius", &SphereCollider::radius);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .property("velocity", [](const Rigidbody& r) { return r.velocity(); });
}

Collider::~Collider() {
    if (body_.space) body_.space->removeCollider(*this);
}
void Collider::onAttach() {
    engine().physics().add(*this);
}
void Collider::onDetach() {
    engine().physics().remove(*this);
}

Rigidbody::~Rigidbody() {
    if (body_ && body_->space) body_->space->removeBody(*this);
}
void Rigidbody::onAttach() {
    engine().physics().add(*this);
}
void Rigidbody::onDetach() {
    engine().physics().remove(*this);
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

// ---- World --------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : space_(std::make_unique<detail::PhysicsSpace>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction,
                                                float maxDistance) const {
    return space_->raycast(origin, direction, maxDistance);
}

std::vector<OverlapEvent> PhysicsWorld::step(float dt) {
    return space_->step(dt);
}

std::vector<std::pair<Collider*, Collider*>> PhysicsWorld::overlaps() const {
    std::vector<std::pair<Collider*, Collider*>> out;
    out.reserve(space_->book.byTrigger.size());
    for (const auto& e : space_->book.byTrigger)
        if (e.triggerCollider) out.push_back({e.triggerCollider, e.otherCollider});
    return out;
}

void PhysicsWorld::add(Collider& c) {
    space_->addCollider(c);
}
void PhysicsWorld::remove(Collider& c) {
    space_->removeCollider(c);
}
void PhysicsWorld::add(Rigidbody& b) {
    space_->addBody(b);
}
void PhysicsWorld::remove(Rigidbody& b) {
    space_->removeBody(b);
}

} // namespace qt
