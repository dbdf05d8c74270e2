// Collider and Rigidbody components: their fields for scene files, and how they join and leave the
// engine's physics world. PhysicsWorld's public face forwards to its Bullet space.
#include "platform/engine.hpp"
#include "platform/physics_space.hpp"
#include "platform/reflect.hpp"

#include <algorithm>

namespace qt {

// ---- Components ---------------------------------------------------------------------------------

QT_TYPE_INFO(BoxCollider)

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.doc("A box for physics, taps and trigger volumes, in the object's own space");
    // The fields shared by both shapes, center and isTrigger, enter the table ahead of the shape's
    // own.
    reflectBase(t);
    t.field(QT_FIELD(size)).doc("Edge lengths of the box, in the object's own units");
}

QT_TYPE_INFO(SphereCollider)

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.doc("A sphere for physics, taps and trigger volumes");
    reflectBase(t);
    t.field(QT_FIELD(radius)).doc("Radius in the object's own units");
}

QT_TYPE_INFO(Rigidbody)

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.doc("Makes the object a body the physics world moves");
    t.field(QT_FIELD(mass))
        .doc("Mass in kilograms")
        .field(QT_FIELD(isKinematic))
        .doc("Moved only by the logic and tweens, not by forces")
        .field(QT_FIELD(useGravity))
        .doc("Gravity pulls the body down")
        .property("velocity", [](const Rigidbody& r) { return r.velocity(); });
}

void Collider::setEnabled(bool on) {
    // Writing the same value again queues nothing, so logic may set the flag every frame at no
    // cost to the step.
    if (Component::enabled == on) return;
    Component::enabled = on;
    // Outside a world only the flag is stored; inside one the collider waits in the queue for the
    // next sync.
    if (body_.space) body_.space->queue(*this);
}

void Collider::fieldsWritten() {
    if (!body_.space) return;
    body_.fieldsChanged = true;
    body_.space->queue(*this);
}

// The world refers to the body embedded in this component, so a collider still in a space must
// leave it before its memory goes.
Collider::~Collider() {
    if (body_.space) body_.space->removeCollider(*this);
}
void Collider::onAttach() {
    engine().physics().add(*this);
}
void Collider::onDetach() {
    engine().physics().remove(*this);
}

// body_ stays empty until the first addBody(), and removeBody() clears its space, so this does
// nothing after a normal detach. Otherwise removeBody() walks the object's components, which must
// still be reachable.
Rigidbody::~Rigidbody() {
    if (body_ && body_->space) body_->space->removeBody(*this);
}
void Rigidbody::onAttach() {
    engine().physics().add(*this);
}
void Rigidbody::onDetach() {
    engine().physics().remove(*this);
}

// velocity() returns v at once, but Bullet gets it only in the next step's syncBody(). Of several
// calls before that step the last wins, and a kinematic body discards it there.
void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

// ---- World --------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(TransformClock& clock)
    : clock_(clock), space_(std::make_unique<detail::PhysicsSpace>(*this)) {}
// Defined here because unique_ptr needs the complete PhysicsSpace to delete it.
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
    out.reserve(space_->book.count);
    // Removed entries stay in the pool with a null trigger until reused, so they are skipped.
    for (const auto& e : space_->book.entries)
        if (e.trigger) out.push_back({e.trigger, e.other});
    // Pool order depends on slot reuse. Sorting by sequence turns (7,9), (3,8), (3,5) into (3,5),
    // (3,8), (7,9).
    std::sort(out.begin(), out.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first->sequence() < y.first->sequence()
                                  : x.second->sequence() < y.second->sequence();
    });
    return out;
}

// Reports each spell at the cap once: capSaid mutes further refusals until a call finds none and
// the count below the cap. Called after steps that refused, refused, did not, refused, it returns
// true, false, false, true.
bool PhysicsWorld::takeCapReached() {
    detail::PhysicsSpace& s = *space_;
    const bool say = s.capRefused && !s.capSaid;
    if (say) s.capSaid = true;
    // Must read capRefused before it is cleared below.
    if (!s.capRefused && s.book.count < kMaxOverlaps) s.capSaid = false;
    s.capRefused = false;
    return say;
}

void PhysicsWorld::touch(const GameObject& o) {
    space_->touch(o);
}

void PhysicsWorld::add(Collider& c) {
    space_->addCollider(c);
}
void PhysicsWorld::remove(Collider& c) {
    space_->removeCollider(c);
}
// Only registers the body; it enters the Bullet world at the next sync, once its shape is known.
void PhysicsWorld::add(Rigidbody& b) {
    space_->addBody(b);
}
void PhysicsWorld::remove(Rigidbody& b) {
    space_->removeBody(b);
}

} // namespace qt
