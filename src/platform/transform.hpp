// Transform: local placement, parenting that keeps world placement, world read-outs and turns.
#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"

#include <vector>

namespace qt {

namespace detail {
struct PhysicsSpace;
}

enum class Space { Self, World };

/// One world's count of transform writes: each write takes a fresh version, and a change sweep
/// (closed by the physics world after each sync, by the player's draw lists after each look)
/// lets a second write in the same sweep stop short of its subtree. The engine owns one.
struct TransformClock {
    std::uint64_t version = 1;
    std::uint64_t sweep = 1;
    std::uint64_t nextVersion() { return ++version; }
    /// The next write to any transform of the world pushes its subtree's colliders to the physics
    /// world and its renderers to the draw changes again.
    void endSweep() { ++sweep; }
};

class Transform final : public Component {
  public:
    static constexpr const char* kTypeName = "Transform";
    const TypeInfo* typeInfo() const override;

    // Local placement (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(eulerToQuat(e)); }

    // World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    /// The world rotation is a float product of the chain; one made of whole quarter turns lands on
    /// them again before it is read, so a child of a turned pivot reads back exactly too.
    Vec3 eulerAngles() const { return quatToEuler(exactRotation(rotation())); }
    void setEulerAngles(Vec3 e) { setRotation(eulerToQuat(e)); }

    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    /// Local point to world point.
    Vec3 transformPoint(Vec3 local) const;
    /// World point to local point.
    Vec3 inverseTransformPoint(Vec3 world) const;

    /// Move by `delta`, in this transform's own axes (Self) or world axes.
    void translate(Vec3 delta, Space space = Space::Self);
    /// Turn by Euler degrees: in its own frame rotation ← rotation · turn; in world turn ·
    /// rotation.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    /// Turn by `degrees` about `axis` (world axis for World, own axis for Self).
    void rotateAround(Vec3 axis, float degrees, Space space = Space::World);

    Transform* parent() const { return parent_; }
    /// Re-parent (nullptr = scene root). With keepWorld the world placement stays as it was.
    /// Precondition: `p` is not this transform or one of its descendants (such a call is ignored).
    void setParent(Transform* p, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    /// Precondition: 0 <= i < childCount() (else a ContentError).
    Transform& child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Position among the parent's children (or among the scene roots).
    int siblingIndex() const;
    Transform& root();
    bool isChildOf(const Transform& other) const;

    /// Bumped on every change of this transform or any ancestor: lets caches (physics) skip work.
    std::uint64_t version() const;

  private:
    friend class GameObject;
    friend class Engine;
    friend struct detail::PhysicsSpace;
    friend class MeshRenderer;
    /// Bump the version and push the change down the subtree: every collider below learns that
    /// it has to be synced, so that a physics step looks only at what changed.
    void markChanged();
    void pushChange();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 1;
    // The change sweep in which this subtree was last pushed: a second write in the same sweep
    // stops here, as every descendant has been pushed already (a child that joins later is
    // pushed by its own re-parenting).
    std::uint64_t pushedIn_ = 0;
    std::uint32_t colliders_ = 0; // colliders of this object that sit in a physics world
    std::uint32_t renderers_ = 0; // mesh renderers of this object (the draw lists' share)
    // Listed in the engine's roots: a parentless object that is not, a staged one or a copy
    // being built, then skips a search of the whole scene's roots when it is parented.
    bool inRoots_ = false;
};

} // namespace qt
