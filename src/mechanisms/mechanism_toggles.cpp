// The arrival and press toggles; arrivals count only for the collider tagged "Player".
#include "mechanisms/mechanism_toggles.hpp"

#include "mechanisms/move_left_right.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

namespace {
// Reactions to two kinds of event: a collider entering a volume, or a press on the object. The
// overlap handlers ignore anything without the "Player" tag, then switch their objects through the
// shared setAll, reset the gain of handles, or fire an animator trigger. Only updown remembers
// anything between events; the others write the same fixed values each time.
void setAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects) o->setActive(active);
}
} // namespace

QT_TYPE_INFO(DeactivateRotar)

void DeactivateRotar::reflect(TypeBuilder<DeactivateRotar>& t) {
    t.doc("Switches objects off when the heroine enters its volume");
    t.field(QT_FIELD(rot)).doc("Objects switched off (rotators, most often)");
}

void DeactivateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, false);
}

QT_TYPE_INFO(activateRotar)

void activateRotar::reflect(TypeBuilder<activateRotar>& t) {
    t.doc("Switches objects on when the heroine enters its volume");
    t.field(QT_FIELD(rot)).doc("Objects switched on (rotators, most often)");
}

void activateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, true);
}

QT_TYPE_INFO(EnableMLR)

void EnableMLR::reflect(TypeBuilder<EnableMLR>& t) {
    t.doc("Unlocks sideways handles (gain back to 1) when the heroine enters its volume");
    t.field(QT_FIELD(mlr))
        .doc("The handles it unlocks")
        .action("EnableMLRR", &EnableMLR::EnableMLRR);
}

void EnableMLR::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) EnableMLRR();
}

void EnableMLR::EnableMLRR() {
    // The gain is overwritten, not restored: a handle locked at 0 moves again, and one set to -1
    // or 2 also ends at 1. MOVELEFTRIGHT reads it on each drag call, so the change works from the
    // next one.
    for (const Ref<MOVELEFTRIGHT>& h : mlr) h->invertx = 1;
}

QT_TYPE_INFO(updown)

void updown::reflect(TypeBuilder<updown>& t) {
    t.doc("Fires its up and down triggers in turn each time the heroine enters");
    t.field(QT_FIELD(up))
        .doc("The last trigger fired was up")
        .field(QT_FIELD(anim))
        .doc("The animator it drives")
        .field(QT_FIELD(upName))
        .doc("Trigger fired on the first entry and every other one after")
        .field(QT_FIELD(downName))
        .doc("Trigger fired on the entries between");
}

void updown::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // With up false at first, successive entries fire upName, downName, upName. The flag records
    // the trigger last sent, not the pose the animator has reached, so an entry during a running
    // animation still flips it.
    if (up) {
        up = false;
        anim->setTrigger(downName);
    } else {
        up = true;
        anim->setTrigger(upName);
    }
}

QT_TYPE_INFO(offOn)

void offOn::reflect(TypeBuilder<offOn>& t) {
    t.doc("Hides objects while a press is held on its object");
    t.field(QT_FIELD(rot)).doc("Objects hidden from press to release");
}

void offOn::onPress() {
    setAll(rot, false);
}

void offOn::onRelease() {
    // Each listed object is switched on, even one that was already off before the press, since no
    // earlier state is recorded.
    setAll(rot, true);
}

} // namespace qt
