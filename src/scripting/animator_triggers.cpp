// Trigger volumes that set animator triggers; every qualifying entry acts again (no latch).
#include "scripting/animator_triggers.hpp"

#include "flow/progress.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Turns collider entries into animator triggers, with the object's tag deciding whether an entry
// counts. Trigger and STrigger also destroy an object before they set their trigger, and STrigger
// picks its animator from the saved settings. The other two classes only set a trigger. No class
// here records that it has fired, so what differs between entries comes from the tag, the settings
// and whether the object still exists.
void Trigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // A second entry finds `go` gone already: destroying nothing is fine, the trigger still fires.
    if (GameObject* g = go.get()) engine().destroy(*g);
    anim->setTrigger(animName);
}

QT_TYPE_INFO(Trigger)

void Trigger::reflect(TypeBuilder<Trigger>& t) {
    t.doc("On the heroine's entry: destroys an object and fires an animator trigger");
    t.field(QT_FIELD(go))
        .doc("Object destroyed")
        .field(QT_FIELD(anim))
        .doc("The animator")
        .field(QT_FIELD(animName))
        .doc("Trigger fired");
}

void STrigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (GameObject* g = go.get()) engine().destroy(*g);
    // A missing key reads as 0 and so counts as nothing saved: 0 sends "cam" to anim, 1 sends
    // animName to anim2. The setting is read at each entry, so one volume can switch from the
    // first branch to the second once a save is made.
    if (engine().settings().get(kSaveKey, 0) <= 0)
        anim->setTrigger("cam");
    else
        anim2->setTrigger(animName);
}

QT_TYPE_INFO(STrigger)

void STrigger::reflect(TypeBuilder<STrigger>& t) {
    t.doc("On the heroine's entry: destroys an object, then fires \"cam\" on a first run or a "
          "trigger once saved");
    t.field(QT_FIELD(go))
        .doc("Object destroyed")
        .field(QT_FIELD(anim))
        .doc("Animator that gets \"cam\" while nothing is saved")
        .field(QT_FIELD(anim2))
        .doc("Animator that gets animName once something is saved")
        .field(QT_FIELD(animName))
        .doc("Trigger fired once something is saved");
}

// Shared by the overlap handler and the reflected action. The tag test stays in the handler, so
// calling the action fires the trigger whoever is in the volume.
void animate::activateAnim() {
    anim->setTrigger(st);
}

void animate::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) activateAnim();
}

QT_TYPE_INFO(animate)

void animate::reflect(TypeBuilder<animate>& t) {
    t.doc("Fires an animator trigger when the heroine enters (or by its action)");
    t.field(QT_FIELD(anim))
        .doc("The animator")
        .field(QT_FIELD(st))
        .doc("Trigger fired")
        .action("activateAnim", &animate::activateAnim);
}

void camswitch::onOverlapBegin(Collider& other) {
    // The doubled r is deliberate: this tag differs from the "Player" the other classes test, and
    // scene objects must carry exactly this spelling.
    if (hasTag(other, "Playerr")) anim->setTrigger(animName);
}

QT_TYPE_INFO(camswitch)

void camswitch::reflect(TypeBuilder<camswitch>& t) {
    t.doc("Fires an animator trigger when an object tagged \"Playerr\" enters");
    t.field(QT_FIELD(anim)).doc("The animator").field(QT_FIELD(animName)).doc("Trigger fired");
}

} // namespace qt
