// GameObject: components, activation and naming.
#include "platform/game_object.hpp"

#include "platform/engine.hpp"

namespace qt {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {
    // The transform is held in its own pointer rather than in components_, so it never passes
    // through attach and needs its owner and handle table set here.
    transformOwned_ = std::make_unique<Transform>();
    transform_ = transformOwned_.get();
    transform_->object_ = this;
    joinWorld(engine.handles());
    transform_->joinWorld(engine.handles());
}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->joinWorld(engine_->handles());
    // Taken before the move, which leaves c null.
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_) {
        // Added at run time: it joins the scene now and spawns if the object is active.
        engine_->registerComponent(ref);
        if (activeInHierarchy_) engine_->spawnObject(*this);
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to switch it off, so it counts as under an active one.
    const Transform* p = transform_->parent();
    refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool was = activeInHierarchy_;
    // Children depend on this object only through this result, so an unchanged value ends the
    // walk. Under an inactive parent, setActive(true) changes activeSelf_ alone: false && true is
    // still false.
    if (now == was) return;
    activeInHierarchy_ = now;
    if (transform_->colliders_ != 0) engine_->physics().touch(*this);
    if (transform_->renderers_ != 0) engine_->drawChanges().touch(*this);
    if (now && live_) engine_->spawnObject(*this);
    // Copy: a spawn hook may re-parent children.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* ch : children) ch->gameObject().refreshActiveInHierarchy(now);
}

std::string GameObject::path() const {
    std::string p;
    // Walks from leaf to root, prepending each name: B under A gives "/B", then "/A/B".
    for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->gameObject().name + p;
    return p;
}

} // namespace qt
