// Trigger volumes that set animator triggers; every qualifying entry acts again (no latch).
#include "scripting/animator_triggers.hpp"

#include "flow/progress.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Turns a collider's entry into an animator trigger, once the collider's tag has passed a check.
// Where an object is to be destroyed, its reference is resolved first and may be empty, while the
// animator is used directly and has to be set. One of the behaviours also exposes its trigger as
// an action, which skips the tag check.
void Trigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // A second entry finds `go` gone already: destroying nothing is fine, the trigger still fires.
    if (GameObject* g = go.get()) engine().destroy(*g);
    anim->setTrigger(animName);
}

QT_TYPE_INFO(Trigger)

void Trigger::reflect(TypeBuilder<Trigger>& t) {
    t.field(QT_FIELD(go)).field(QT_FIELD(anim)).field(QT_FIELD(animName));
}

void STrigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (GameObject* g = go.get()) engine().destroy(*g);
    // A missing key reads as 0 and so takes the "cam" branch; a stored 1 goes to anim2, so
    // animName plays no part until then.
    if (engine().settings().get(kSaveKey, 0) <= 0)
        anim->setTrigger("cam");
    else
        anim2->setTrigger(animName);
}

QT_TYPE_INFO(STrigger)

void STrigger::reflect(TypeBuilder<STrigger>& t) {
    t.field(QT_FIELD(go)).field(QT_FIELD(anim)).field(QT_FIELD(anim2)).field(QT_FIELD(animName));
}

void animate::activateAnim() {
    anim->setTrigger(st);
}

void animate::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) activateAnim();
}

QT_TYPE_INFO(animate)

void animate::reflect(TypeBuilder<animate>& t) {
    t.field(QT_FIELD(anim)).field(QT_FIELD(st)).action("activateAnim", &animate::activateAnim);
}

void camswitch::onOverlapBegin(Collider& other) {
    // The tag really has a double r; correcting the spelling would let "Player" set this off.
    if (hasTag(other, "Playerr")) anim->setTrigger(animName);
}

QT_TYPE_INFO(camswitch)

void camswitch::reflect(TypeBuilder<camswitch>& t) {
    t.field(QT_FIELD(anim)).field(QT_FIELD(animName));
}

} // namespace qt
