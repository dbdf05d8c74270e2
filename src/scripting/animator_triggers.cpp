// Trigger volumes that set animator triggers; every qualifying entry acts again (no latch).
#include "scripting/animator_triggers.hpp"

#include "flow/progress.hpp"
#include "platform/engine.hpp"
#include "platform/tags.hpp"

namespace qt {

void Trigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // A second entry finds `go` gone already: destroying nothing is fine, the trigger still fires.
    if (GameObject* g = go.get()) engine().destroy(*g);
    anim->setTrigger(animName);
}

void Trigger::reflect(TypeBuilder<Trigger>& t) {
    t.field("go", &Trigger::go).field("anim", &Trigger::anim).field("animName", &Trigger::animName);
}

void STrigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (GameObject* g = go.get()) engine().destroy(*g);
    if (engine().settings().get(kSaveKey, 0) <= 0)
        anim->setTrigger("cam");
    else
        anim2->setTrigger(animName);
}

void STrigger::reflect(TypeBuilder<STrigger>& t) {
    t.field("go", &STrigger::go)
        .field("anim", &STrigger::anim)
        .field("anim2", &STrigger::anim2)
        .field("animName", &STrigger::animName);
}

void animate::activateAnim() {
    anim->setTrigger(st);
}

void animate::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) activateAnim();
}

void animate::reflect(TypeBuilder<animate>& t) {
    t.field("anim", &animate::anim)
        .field("st", &animate::st)
        .action("activateAnim", &animate::activateAnim);
}

void camswitch::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Playerr")) anim->setTrigger(animName);
}

void camswitch::reflect(TypeBuilder<camswitch>& t) {
    t.field("anim", &camswitch::anim).field("animName", &camswitch::animName);
}

} // namespace qt
