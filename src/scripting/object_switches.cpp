// Trigger volumes and event targets that remove, hide or show scene objects.
#include "scripting/object_switches.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void destroyOther::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // Gone already after an earlier entry: nothing more to do.
    if (GameObject* g = go.get()) engine().destroy(*g);
}

QT_TYPE_INFO(destroyOther)

void destroyOther::reflect(TypeBuilder<destroyOther>& t) {
    t.doc("Destroys an object when the heroine enters");
    t.field(QT_FIELD(go)).doc("Object destroyed");
}

void removePause::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) go->setActive(false);
}

QT_TYPE_INFO(removePause)

void removePause::reflect(TypeBuilder<removePause>& t) {
    t.doc("Hides the pause control when the heroine enters");
    t.field(QT_FIELD(go)).doc("The pause control");
}

void disableGameObject::Skip() {
    go->setActive(false);
}

QT_TYPE_INFO(disableGameObject)

void disableGameObject::reflect(TypeBuilder<disableGameObject>& t) {
    t.doc("Hides an object (its action)");
    t.field(QT_FIELD(go)).doc("Object hidden").action("Skip", &disableGameObject::Skip);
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

QT_TYPE_INFO(offGameObject)

void offGameObject::reflect(TypeBuilder<offGameObject>& t) {
    t.doc("Hides objects while something with the tag is inside its volume");
    t.field(QT_FIELD(points))
        .doc("Objects hidden")
        .field(QT_FIELD(tagName))
        .doc("Tag that counts; empty: nothing does");
}

} // namespace qt
