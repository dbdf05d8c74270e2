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
#include "platform/reflect.hpp"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace qt {

class PhysicsWorld;
namespace detail {
struct PhysicsSpace; // the Bullet side of a PhysicsWorld (physics_space.hpp)
}

class Collider : public Component {
  public:
    /// How messages and scene files name a reference to a collider of either shape.
    static constexpr const char* kTypeName = "Collider";
    Vec3 center{0, 0, 0};
    bool isTrigger = false;

    /// Runtime data of the physics world (Bullet objects); not for the logic.
    struct Body;
    Body* body() const { return body_.get(); }
    ~Collider() override;

    template <class T> static void reflectBase(TypeBuilder<T>& t) {
        t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
    }

  protected:
    void onAttach() override;
    void onDetach() override;

  private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsSpace;
    std::shared_ptr<Body> body_; // shared: Body stays incomplete outside the physics sources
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
    for (const Ref<Collider>& c : list) c->enabled = on;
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
    PhysicsWorld();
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

    /// Every current overlap (trigger, other), for tests and the debug overlay.
    std::vector<std::pair<Collider*, Collider*>> overlaps() const;

    // Called by the components themselves.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);

  private:
    std::unique_ptr<detail::PhysicsSpace> space_;
};

} // namespace qt
