// Trigger volumes and event targets that remove, hide or show scene objects.
#include "scripting/object_switches.hpp"

#include "platform/engine.hpp"
#include "platform/tags.hpp"

namespace qt {

void destroyOther::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // Gone already after an earlier entry: nothing more to do.
    if (GameObject* g = go.get()) engine().destroy(*g);
}

void destroyOther::reflect(TypeBuilder<destroyOther>& t) {
    t.field("go", &destroyOther::go);
}

void removePause::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) go->setActive(false);
}

void removePause::reflect(TypeBuilder<removePause>& t) {
    t.field("go", &removePause::go);
}

void disableGameObject::Skip() {
    go->setActive(false);
}

void disableGameObject::reflect(TypeBuilder<disableGameObject>& t) {
    t.field("go", &disableGameObject::go).action("Skip", &disableGameObject::Skip);
}

// An empty tagName never matches, not even an object whose tag was left blank.
void offGameObject::onOverlapBegin(Collider& other) {
    if (tagName.empty() || !hasTag(other, tagName)) return;
    for (const Ref<GameObject>& p : points) p->setActive(false);
}

void offGameObject::onOverlapEnd(Collider& other) {
    if (tagName.empty() || !hasTag(other, tagName)) return;
    for (const Ref<GameObject>& p : points) p->setActive(true);
}

void offGameObject::reflect(TypeBuilder<offGameObject>& t) {
    t.field("points", &offGameObject::points).field("tagName", &offGameObject::tagName);
}

} // namespace qt
