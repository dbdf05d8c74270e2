// The Bullet side of the physics world, shared by the physics sources only: the Bullet objects,
// the per-collider and per-body records, and the book of current overlaps.
//
// Every collider is one Bullet collision object that follows its transform (static, kinematic or
// riding on a rigid body alike); a rigid body is a separate Bullet body whose shape is built from
// the colliders on its own object. Collision groups keep the pairs that can matter and nothing
// else: solids meet dynamic bodies and triggers, triggers meet every collider, a rigid body's own
// colliders meet only triggers (its Bullet body does the colliding), and two non-trigger static
// colliders never pair, so a level of thousands of blocks adds no pairs of its own.
//
// Colliders that did not move since the last step are kept asleep in Bullet: Bullet then neither
// refreshes their bounds nor runs the narrow phase on a pair of two of them, and such a pair keeps
// the contact state it had (neither shape moved). Overlap changes are therefore read only from the
// pairs Bullet processed in the step, plus the stored overlaps of the colliders that moved.
#pragma once

#include "platform/physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace qt {

namespace detail {

enum Group : int {
    kSolid = 1 << 6,     // non-trigger collider without a rigid body on its object
    kTrigger = 1 << 7,   // trigger collider (with or without a rigid body)
    kBodyPart = 1 << 8,  // non-trigger collider whose object carries a rigid body
    kDynamic = 1 << 9,   // dynamic rigid body
    kKinematic = 1 << 10 // kinematic rigid body
};
int maskOf(int group);

enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 }; // btCollisionObject user index

/// A collider's placement as last synced: what ray casts test against, in double.
struct Placement {
    glm::dvec3 position{0};
    glm::dquat rotation{1, 0, 0, 0};
    glm::dvec3 halfExtents{0}; // boxes
    double radius = 0;         // spheres
};

/// The shape-defining inputs of a collider, compared step to step to spot changes.
struct ShapeKey {
    bool sphere = false;
    Vec3 dims{0};   // box size, or (radius, 0, 0)
    Vec3 center{0}; // collider centre (local)
    Vec3 scale{1};  // lossy scale of the object
    bool operator==(const ShapeKey&) const = default;
};

} // namespace detail

struct Collider::Body {
    // Read for every collider on every sync: kept together at the front.
    std::uint64_t version = 0; // transform version last synced
    Vec3 dims{0}, center{0};   // field values last synced
    bool inWorld = false;
    bool sphere = false;
    bool trigger = false; // its role while in the world
    bool onBody = false;  // a rigid body on the same object takes this collider as its shape
    int group = 0;

    detail::PhysicsSpace* space = nullptr;
    std::size_t index = 0;          // in space->colliders
    std::ptrdiff_t movedIndex = -1; // in space->moved while awake this step
    std::unique_ptr<btConvexInternalShape> shape;
    detail::Placement placement;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    btCollisionObject object;
};

struct Rigidbody::Body {
    detail::PhysicsSpace* space = nullptr;
    std::size_t index = 0; // in space->bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<detail::ShapeKey> keys; // the colliders the shape was built from
    Vec3 centerOfMass{0};               // body frame offset in the object's (scaled) frame
    btVector3 inertia{0, 0, 0};
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0;
    std::uint64_t version = 0; // transform version last synced or written
};

namespace detail {

/// Dispatcher that knows its space, so the near callback can record what it processed.
class Dispatcher : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* c, PhysicsSpace* s) : btCollisionDispatcher(c), space(s) {}
    PhysicsSpace* space;
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>; // (first, second) sequences

struct PhysicsSpace {
    explicit PhysicsSpace(PhysicsWorld& w);
    ~PhysicsSpace();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> moved; // awake in Bullet until the end of the next step

    // Current overlaps, keyed (trigger, other) and (other, trigger) by sequence.
    std::map<PairKey, std::pair<Collider*, Collider*>> byTrigger;
    std::set<PairKey> byOther;

    // Filled by the near callback during a step: trigger pairs the narrow phase ran on.
    struct Processed {
        Collider* a;
        Collider* b;
        bool touching;
    };
    std::vector<Processed> processed;
    btPersistentManifold scratch{nullptr, nullptr, 0, gContactBreakingThreshold, BT_LARGE_FLOAT};

    // Union of the bounds of solids that moved or left since the last step (to wake bodies).
    bool solidsChanged = false;
    btVector3 changedMin{0, 0, 0}, changedMax{0, 0, 0};

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);

    /// Bring every collider's Bullet object in line with its component and transform.
    void syncColliders();
    /// Bring rigid bodies in line; when `stepping`, also apply gravity, accelerations, velocities.
    void syncBodies(bool stepping);
    std::vector<OverlapEvent> step(float dt);
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);

  private:
    void syncCollider(Collider& c);
    void takeOut(Collider& c);
    void markMoved(Collider& c);
    void noteSolidChange(const btVector3& mn, const btVector3& mx);
    void dropOverlaps(const Collider& c);
    void syncBody(Rigidbody& r, bool stepping);
    void takeOut(Rigidbody& r);
    void rebuildBodyShape(Rigidbody& r, const std::vector<Collider*>& parts,
                          std::vector<ShapeKey> keys);
    void wakeBodies();
    void writeBack();
    std::vector<OverlapEvent> collectEvents();
};

/// Takes part in physics: live, active in the hierarchy, not a template, not being destroyed.
bool takesPart(const Component& c);
ShapeKey shapeKeyOf(const Collider& c, Vec3 lossyScale);

inline btVector3 toBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 toVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace detail
} // namespace qt
