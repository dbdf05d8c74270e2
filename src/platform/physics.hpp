// Physics components (colliders, rigid bodies) and the world that runs them over Bullet.
//
// The logic sees only these types, never Bullet's. Ray casts hit only enabled, non-trigger
// colliders of active objects and skip layer 2 ("ignore ray cast"). An overlap needs at least one
// trigger; it begins and ends by narrow-phase contact, colliders without a rigid body count too
// (moved by tweens or parents, they are synced before each step), and events come out sorted so
// that runs are deterministic. A collider that is disabled, deactivated or destroyed leaves its
// overlaps without an end event; enabled again while inside, it begins anew.
#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/reflect_decl.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace qt {

class PhysicsWorld;
struct TransformClock;
namespace detail {
struct PhysicsSpace; // the Bullet side of a PhysicsWorld (physics_space.hpp)
}

class Collider : public Component {
  public:
    /// How messages and scene files name a reference to a collider of either shape.
    static constexpr const char* kTypeName = "Collider";
    Vec3 center{0, 0, 0};
    bool isTrigger = false;

    /// Runtime data of the physics world; not for the logic. It lives inside the component (no
    /// Bullet object, no allocation of its own): a level holds thousands of colliders, and only
    /// solids near a dynamic body get a Bullet stand-in.
    struct Body {
        std::uint64_t version = 0; // transform version last synced
        // Placement as last synced: what ray casts and overlap tests use.
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 half{0}; // box half extents, or the radius in x
        detail::PhysicsSpace* space = nullptr;
        std::int32_t index = -1; // in space->colliders
        std::int32_t moved = -1; // in space->moved while it moved this step
        std::int32_t item = -1;  // in the space's tree (>= 0), or -2 - its place in the loose list
        std::int32_t leaf = -1;  // tree leaf holding the item
        std::int32_t standIn = -1;   // Bullet stand-in while a dynamic body is near
        std::int32_t pending = -1;   // in space->pending while it waits to be synced
        std::int32_t asTrigger = -1; // first overlap in the book with this as trigger
        std::int32_t asOther = -1;   // first overlap in the book with this as the other
        std::uint16_t group = 0;     // detail::Group while in the world, else 0
        bool sphere = false;
        bool trigger = false; // its role while in the world
        bool onBody = false;  // a rigid body on the same object takes this collider as its shape
        bool fieldsChanged = false; // a field was written since the last sync
        bool inWorld() const { return group != 0; }
    };
    Body* body() const { return &body_; }
    ~Collider() override;

    // The enabled flag goes through these, so that the physics world hears of the change; a
    // collider whose fields, object or transform did not change costs a step nothing.
    bool isEnabled() const { return Component::enabled; }
    void setEnabled(bool on);
    /// Tell the physics world that a field (centre, trigger flag, size, radius) was written.
    /// Field writes through the reflection table (scene files, copies, the runner) call it.
    void fieldsWritten();

    using Self = Collider; // each shape's QT_COMPONENT names its own
    template <class T> static void reflectBase(TypeBuilder<T>& t) {
        t.field(QT_FIELD(center))
            .doc("Centre in the object's own space")
            .field(QT_FIELD(isTrigger))
            .doc("A volume that reports overlaps instead of a solid");
    }

  protected:
    void onAttach() override;
    void onDetach() override;

  private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsSpace;
    using Component::enabled; // setEnabled(): writes must reach the physics world
    mutable Body body_;
};

class BoxCollider final : public Collider {
    QT_COMPONENT(BoxCollider)
    Vec3 size{1, 1, 1};
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider final : public Collider {
    QT_COMPONENT(SphereCollider)
    float radius = 0.5f;
    static void reflect(TypeBuilder<SphereCollider>& t);
};

class Rigidbody final : public Component {
    QT_COMPONENT(Rigidbody)
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;

    /// Add a mass-independent acceleration for the next physics step (Bullet "acceleration" mode).
    void addAcceleration(Vec3 a) { pendingAcceleration_ += a; }
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);

    static void reflect(TypeBuilder<Rigidbody>& t);

    /// Runtime data of the physics world (the Bullet body); not for the logic.
    struct Body;
    Body* body() const { return body_.get(); }
    ~Rigidbody() override;

  protected:
    void onAttach() override;
    void onDetach() override;

  private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsSpace;
    std::shared_ptr<Body> body_;
    Vec3 pendingAcceleration_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    bool velocityDirty_ = false;
};

/// Set the enabled flag of every collider in `list`, first to last.
/// Precondition: every entry is set (an empty one is a content error; earlier ones keep the
/// change).
inline void setCollidersEnabled(const std::vector<Ref<Collider>>& list, bool on) {
    for (const Ref<Collider>& c : list) c->setEnabled(on);
}

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

struct OverlapEvent {
    bool begin = true;
    Collider* trigger = nullptr; // whose object receives onOverlapBegin/End
    Collider* other = nullptr;   // the argument of the hook
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kIgnoreRaycastLayer = 2;

class PhysicsWorld {
  public:
    /// `clock`: the world's transform clock, whose change sweep each sync closes.
    explicit PhysicsWorld(TransformClock& clock);
    ~PhysicsWorld();

    Vec3 gravity{0, -9.81f, 0};

    /// Nearest hit along the ray within `maxDistance` (kInfinity for unlimited). `direction` need
    /// not be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = kInfinity) const;

    /// One fixed step: sync collider and kinematic placements from their transforms, step Bullet,
    /// write dynamic bodies back to their transforms, and return the overlap changes, sorted by
    /// (trigger, other) creation order, ends before begins.
    std::vector<OverlapEvent> step(float dt);

    /// Every current overlap (trigger, other), for tests and the debug overlay, sorted by
    /// (trigger, other) creation order.
    std::vector<std::pair<Collider*, Collider*>> overlaps() const;

    /// The most trigger overlaps the world keeps at once. A hostile level (thousands of
    /// coincident triggers) would otherwise cost time and memory by the square of its triggers:
    /// past the cap, new overlaps are not reported until the count falls below it again.
    static constexpr std::size_t kMaxOverlaps = 250000;
    /// Set when a step refused overlaps for the cap since the last call; clears it.
    bool takeCapReached();

    /// The colliders of `o` may have changed (activity, destruction): look at them next step.
    void touch(const GameObject& o);

    // Called by the components themselves.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);

  private:
    friend struct detail::PhysicsSpace;
    TransformClock& clock_;
    std::unique_ptr<detail::PhysicsSpace> space_;
};

} // namespace qt
