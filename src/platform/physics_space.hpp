// The physics world's working side, shared by the physics sources only: the collider tree, the
// book of current overlaps, and the Bullet objects for rigid bodies and their stand-ins.
//
// Colliders are not Bullet objects. Each keeps its synced placement inside its component and sits
// in a bounding volume tree of the space's own (a few dozen bytes a collider), which answers ray
// casts and finds trigger candidates; overlaps are decided by an exact shape test of our own. Only
// rigid bodies live in Bullet, and a solid collider gets a Bullet stand-in only while a dynamic
// body is near it, so a level of thousands of blocks at rest costs neither Bullet memory nor time.
//
// Colliders that did not change since the last step are not looked at at all. A write to a
// transform pushes the change down its subtree once per step, queueing the colliders below it; a
// collider's own changes (fields, enabled flag, activity, rigid body) queue it too. A step syncs
// only the queued colliders. A pair of two colliders that did not move keeps the contact state it
// had, so overlap changes are read only from the pairs of the colliders that moved, plus the
// stored overlaps of those colliders, each found through the collider's own lists in the book.
#pragma once

#include "platform/physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qt {

namespace detail {

/// Give a vector's memory back. (`v = {}` would not: it assigns an empty list and keeps the
/// capacity.)
template <class T> void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

enum Group : int {
    kSolid = 1 << 6,     // non-trigger collider without a rigid body on its object
    kTrigger = 1 << 7,   // trigger collider (with or without a rigid body)
    kBodyPart = 1 << 8,  // non-trigger collider whose object carries a rigid body
    kDynamic = 1 << 9,   // dynamic rigid body
    kKinematic = 1 << 10 // kinematic rigid body
};
/// The Bullet groups a Bullet object of `group` collides with (stand-ins and rigid bodies).
int maskOf(int group);

enum class ObjectKind : int { None = 0, Collider = 1, Body = 2 }; // btCollisionObject user index

/// The shape-defining inputs of a collider, compared step to step to spot changes.
struct ShapeKey {
    bool sphere = false;
    Vec3 dims{0};   // box size, or (radius, 0, 0)
    Vec3 center{0}; // collider centre (local)
    Vec3 scale{1};  // lossy scale of the object
    bool operator==(const ShapeKey&) const = default;
};

struct Aabb {
    Vec3 min{0}, max{0};
};
inline bool overlap(const Aabb& a, const Aabb& b) {
    // All six compared without a branch: which of them fails is anyone's guess in a tree walk,
    // and a wrong guess costs more than the comparisons.
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) &
           (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}
/// Bounds of a collider's synced placement, a hair wider than the shape so that shapes that
/// touch exactly are never culled by rounding.
Aabb boundsOf(const Collider::Body& b);
/// Whether the synced shapes of two colliders touch or overlap (exact, in double).
bool touches(const Collider::Body& a, const Collider::Body& b);

/// Bounding volume hierarchy over the colliders in the world, built in bulk and kept valid by
/// growing the bounds of a leaf whose collider moved; colliders that joined since the last build
/// wait in a short loose list. It is rebuilt once the loose list, the growth or the holes left by
/// leavers pass a share of its size.
class ColliderTree {
  public:
    void insert(Collider& c);
    /// Room for `n` more colliders joining before the next build.
    void reserveLoose(std::size_t n) { loose_.reserve(loose_.size() + n); }
    void erase(Collider& c);
    /// After `c` moved (its body holds the new placement).
    void moved(Collider& c);
    bool needsRebuild() const;
    /// Precondition: `all` is every collider in the world.
    void rebuild(const std::vector<Collider*>& all);
    /// Colliders in the world, joined or not yet built in.
    std::size_t size() const { return live_ + loose_.size(); }
    void clear();

    /// What the last build read of each collider, in leaf order (entry i is item i).
    struct BuildItem {
        Aabb box;
        bool trigger = false;   // its role in the world
        std::int32_t leaf = -1; // the tree leaf holding it
        std::uint64_t sequence = 0;
        Collider* collider = nullptr;
    };
    /// The last build's items while no collider joined, moved or left since (else empty): a
    /// whole level that joined at once finds its overlaps from these, without a look at each
    /// collider's body.
    const std::vector<BuildItem>& built() const { return built_; }
    /// What the build reads of a collider in the world.
    static BuildItem itemOf(const Collider& c) {
        const Collider::Body& b = *c.body();
        return {boundsOf(b), b.trigger, -1, c.sequence(), const_cast<Collider*>(&c)};
    }
    /// The same build from `items`: every collider in the world, `still` of them not moved
    /// since the last step.
    void rebuild(std::vector<BuildItem> items, std::size_t still);
    /// How many of built() had not moved since the last step when the tree was built.
    std::size_t builtStill() const { return builtStill_; }
    /// Give the build's items back (the step is over).
    void releaseBuilt() { release(built_); }
    /// The leaves whose bounds overlap `box` into `out` (cleared first), the leaf of item `from`
    /// first; the walk starts there and goes up, as a box is mostly near the item it came from.
    /// Precondition: built() is not empty (no collider waits in the loose list).
    void leavesNear(std::int32_t from, const Aabb& box, std::vector<std::int32_t>& out) const;
    /// The items of a leaf of leavesNear: first, and one past the last.
    std::pair<std::int32_t, std::int32_t> itemsOf(std::int32_t leaf) const {
        const Node& n = nodes_[std::size_t(leaf)];
        return {n.first, n.first + n.count};
    }

    /// Calls `f(Collider&)` for every collider that passes `want(const Collider&)` (asked first,
    /// as it is cheaper than the bounds) and whose bounds overlap `box`.
    template <class W, class F> void query(const Aabb& box, W&& want, F&& f) const;
    /// Calls `f(Collider&)` for every collider whose node bounds the ray (in double) meets within
    /// `limit`; `inv` is 1 / direction per axis (infinite on zero axes).
    template <class F>
    void ray(const glm::dvec3& origin, const glm::dvec3& inv, double limit, F&& f) const;

  private:
    struct Node {
        Vec3 min, max;
        std::int32_t first; // leaf: first item; inner: first child (the second follows it)
        std::int32_t count; // leaf: number of items; inner: 0
    };
    struct SplitKey {
        std::uint64_t order; // along the axis of the split at hand, then creation order
        Vec3 centre;         // twice the centre: min + max
        std::uint32_t item;  // in built_
    };
    Aabb build(SplitKey* keys, std::int32_t n, std::int32_t at);
    void select(SplitKey* keys, std::int32_t n, std::int32_t mid, int axis, float lo, float spread);
    static bool rayMeets(const Node& n, const glm::dvec3& o, const glm::dvec3& inv, double limit);
    /// Calls `f(Collider&)` for every collider in a leaf reached through nodes that pass
    /// `meets(const Node&)`, and for every loose one.
    template <class M, class F> void walk(M&& meets, F&& f) const;
    /// Calls `leaf(const Node&)` for every leaf reached through nodes that pass `meets`.
    template <class M, class L> void walkLeaves(M&& meets, L&& leaf) const;

    std::vector<Node> nodes_;
    std::vector<std::int32_t> parents_;
    std::vector<Collider*> items_;   // leaf order; nullptr where a collider left since the build
    std::vector<Collider*> loose_;   // joined since the build
    std::vector<BuildItem> built_;   // see built()
    std::vector<std::uint8_t> bins_; // the build's working lists: a bin per key,
    std::vector<SplitKey> spare_;    // and room for the keys of one split
    std::size_t builtStill_ = 0;
    std::size_t live_ = 0;   // items that are not null
    double growth_ = 0;      // added to leaf extents (x + y + z) since the build
    double builtExtent_ = 0; // leaf extents at the build
};

/// A solid collider's Bullet object while a dynamic body is near it.
struct StandIn {
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    Collider* owner = nullptr;
    std::uint64_t lastNear = 0; // step count when a dynamic body was last near
};

/// The current overlaps: a pool of entries, each on two doubly linked lists (its trigger's and its
/// other's, headed in the colliders' bodies). Adding or removing one costs the same whatever the
/// book holds, and a collider's overlaps are found without a search.
struct OverlapBook {
    struct Entry {
        Collider* trigger = nullptr; // nullptr while the slot is free
        Collider* other = nullptr;
        std::int32_t prevOfTrigger = -1, nextOfTrigger = -1; // a free slot chains through next
        std::int32_t prevOfOther = -1, nextOfOther = -1;
    };
    std::vector<Entry> entries;
    // Per entry, the look in which its pair was last looked at (see nextLook). Apart from the
    // entries, as most steps look at none of them.
    std::vector<std::uint8_t> looked;
    std::int32_t freeList = -1;
    std::size_t count = 0;
    std::uint8_t look = 0;

    /// A new mark for looked: one a step. After 255 of them the marks start over from a
    /// cleared list, so that an old mark never passes for a new one.
    std::uint8_t nextLook() {
        if (++look == 0) {
            std::fill(looked.begin(), looked.end(), std::uint8_t(0));
            look = 1;
        }
        return look;
    }
    void reserve(std::size_t n) {
        entries.reserve(n);
        looked.reserve(n);
    }
    std::int32_t add(Collider& trigger, Collider& other);
    void remove(std::int32_t e);
    /// Forget every overlap of `c` (it left the world: no end event).
    void drop(Collider& c);
    /// Calls `f(std::int32_t entry)` for every overlap of `c` in either role; `f` may not remove.
    template <class F> void forEachOf(const Collider& c, F&& f) const;
};

} // namespace detail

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

struct PhysicsSpace {
    explicit PhysicsSpace(PhysicsWorld& w);
    ~PhysicsSpace();

    /// Bullet's contact and algorithm pools, small: only rigid bodies and the stand-ins near them
    /// live in Bullet, and past its pool Bullet allocates from the heap. Its default pools (4,096
    /// of each) would have every engine write about 5 MB before its first frame.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape emptyShape;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> moved;   // moved (or joined) since the last step
    std::vector<Collider*> pending; // may have changed since the last sync: looked at next step
    ColliderTree tree;
    OverlapBook book;
    std::vector<std::unique_ptr<StandIn>> standIns;
    std::vector<Collider*> fresh; // solids that come near a body this step (a working list)
    std::uint64_t stepCount = 0;
    std::size_t triggersInWorld = 0;
    bool capRefused = false; // a step refused overlaps for the cap since the last report
    bool capSaid = false;    // reported, and the book has not fallen below the cap since

    // Union of the bounds of solids that moved or left since the last step (to wake bodies).
    bool solidsChanged = false;
    btVector3 changedMin{0, 0, 0}, changedMax{0, 0, 0};

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    /// `c` may have changed: sync it at the next step.
    void queue(Collider& c);
    void touch(const GameObject& o);
    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);

    /// Bring every collider's synced placement in line with its component and transform.
    void syncColliders();
    /// Bring rigid bodies in line; when `stepping`, also apply gravity, accelerations, velocities.
    void syncBodies(bool stepping);
    std::vector<OverlapEvent> step(float dt);
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance);

  private:
    void syncCollider(Collider& c);
    static std::uint64_t worldOf(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale);
    bool isSynced(const Collider& c) const;
    void checkNothingMissed() const;
    void takeOut(Collider& c);
    void markMoved(Collider& c);
    void noteSolidChange(const Collider::Body& b);
    void noteSolidChange(const btVector3& mn, const btVector3& mx);
    void syncBody(Rigidbody& r, bool stepping);
    void setOnBody(Collider& c, bool on);
    void takeOut(Rigidbody& r);
    void rebuildBodyShape(Rigidbody& r, std::vector<ShapeKey> keys);
    void wakeBodies();
    void writeBack();
    void placeStandIns(float dt);
    void addStandIn(Collider& c);
    void updateStandIn(Collider& c);
    void releaseStandIn(Collider& c);
    std::vector<OverlapEvent> collectEvents();
};

/// Takes part in physics: live, active in the hierarchy, not a template, not being destroyed.
bool takesPart(const Component& c);
/// The collider's shape field: box size, or (radius, 0, 0). Precondition: it joined a space.
Vec3 dimsOf(const Collider& c);
ShapeKey shapeKeyOf(const Collider& c, Vec3 lossyScale);
/// Half extents of a box, or (radius, 0, 0) of a sphere, under `scale`; never quite zero.
Vec3 halfExtentsOf(bool sphere, Vec3 dims, Vec3 scale);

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

// ---- Tree queries (templates) -------------------------------------------------------------------

template <class M, class L> void ColliderTree::walkLeaves(M&& meets, L&& leaf) const {
    if (nodes_.empty()) return;
    std::int32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& n = nodes_[std::size_t(stack[--top])];
        if (!meets(n)) continue;
        if (n.count == 0) {
            stack[top++] = n.first;
            stack[top++] = n.first + 1;
            continue;
        }
        leaf(n);
    }
}

template <class M, class F> void ColliderTree::walk(M&& meets, F&& f) const {
    walkLeaves(meets, [&](const Node& n) {
        for (std::int32_t i = n.first; i < n.first + n.count; ++i)
            if (Collider* c = items_[std::size_t(i)]) f(*c);
    });
    for (Collider* c : loose_) f(*c);
}

template <class F> void OverlapBook::forEachOf(const Collider& c, F&& f) const {
    for (std::int32_t e = c.body()->asTrigger; e >= 0; e = entries[std::size_t(e)].nextOfTrigger)
        f(e);
    for (std::int32_t e = c.body()->asOther; e >= 0; e = entries[std::size_t(e)].nextOfOther) f(e);
}

template <class W, class F> void ColliderTree::query(const Aabb& box, W&& want, F&& f) const {
    walk(
        [&](const Node& n) {
            return overlap(box, Aabb{n.min, n.max});
        },
        [&](Collider& c) {
            if (want(c) && overlap(box, boundsOf(*c.body()))) f(c);
        });
}

template <class F>
void ColliderTree::ray(const glm::dvec3& origin, const glm::dvec3& inv, double limit, F&& f) const {
    walk([&](const Node& n) { return rayMeets(n, origin, inv, limit); }, f);
}

} // namespace detail
} // namespace qt
