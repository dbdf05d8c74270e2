// GameObject: name, tag, layer, active flag, one transform and an ordered list of components.
// Objects are owned by the Engine; create, copy and destroy them through it.
#pragma once

#include "platform/component.hpp"
#include "platform/transform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace qt {

class GameObject final : public Object {
  public:
    static constexpr const char* kTypeName = "GameObject";
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    /// The id the scene file gave it ("" for objects made at run time): how scripts name it.
    std::string id;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation spawns behaviours that have not spawned yet; deactivation silences hooks.
    void setActive(bool active);

    /// Marked for destruction at the end of the frame (still alive until then).
    bool destroyPending() const { return destroyPending_; }
    bool survivesLoad() const { return survivesLoad_; }
    /// Not placed in the scene: a template the logic copies (no hooks, no physics, not found).
    bool isTemplate() const { return isTemplate_; }
    /// How many copies of copies this object is (0: loaded from its scene file).
    int copyDepth() const { return copyDepth_; }
    /// Part of the running scene: hooks, physics and look-ups see it.
    bool isLive() const { return live_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Attach a new component of type T (its onAttach runs; a behaviour on an active object
    /// spawns).
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::unique_ptr<Component> c);
    /// Room for `n` components in all, ahead of attaching them (a loader knows the count: a level
    /// of blocks then holds no spare slots).
    void reserveComponents(std::size_t n) { components_.reserve(n); }

    /// First component of type T on this object, or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// First T on this object or its descendants (depth first; inactive descendants only when
    /// includeInactive).
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (Transform* ch : transform_->children()) {
            GameObject& o = ch->gameObject();
            if (!includeInactive && !o.activeSelf()) continue;
            if (auto* t = o.getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// First T on this object or its nearest ancestor that has one.
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_->children()) {
            GameObject& o = ch->gameObject();
            if (!includeInactive && !o.activeSelf()) continue;
            o.getComponentsInChildren<T>(out, includeInactive);
        }
    }

    /// Path from the scene root, "/Root/Child": how output names an object without an id.
    std::string path() const;

  private:
    friend class Engine;
    friend class Transform;
    void refreshActiveInHierarchy(bool parentActive);

    Engine* engine_;
    Transform* transform_; // owned by transformOwned_
    std::unique_ptr<Transform> transformOwned_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool survivesLoad_ = false;
    bool isTemplate_ = false;
    bool live_ = false;   // committed to the scene (not staged, not a template)
    bool staged_ = false; // listed in the engine's staged scene
    bool dying_ = false;  // freed by the destroy flush under way
    int copyDepth_ = 0;   // 0 for loaded objects; a copy of an object of depth d has d + 1
};

} // namespace qt
