// The arrival and press toggles; arrivals count only for the collider tagged "Player".
#include "mechanisms/mechanism_toggles.hpp"

#include "mechanisms/move_left_right.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

namespace {
// Switches objects, slider handles and an animation when the player's collider enters, or for as
// long as a press lasts. The types that show or hide objects share this helper, which sets the
// same state on a whole list and does nothing for an empty one. Of these types, updown alone
// remembers what it did last.
void setAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects) o->setActive(active);
}
} // namespace

QT_TYPE_INFO(DeactivateRotar)

void DeactivateRotar::reflect(TypeBuilder<DeactivateRotar>& t) {
    t.field(QT_FIELD(rot));
}

void DeactivateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, false);
}

QT_TYPE_INFO(activateRotar)

void activateRotar::reflect(TypeBuilder<activateRotar>& t) {
    t.field(QT_FIELD(rot));
}

void activateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, true);
}

QT_TYPE_INFO(EnableMLR)

void EnableMLR::reflect(TypeBuilder<EnableMLR>& t) {
    t.field(QT_FIELD(mlr)).action("EnableMLRR", &EnableMLR::EnableMLRR);
}

void EnableMLR::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) EnableMLRR();
}

void EnableMLR::EnableMLRR() {
    // Sets the gain outright, so a handle designed with -1 or 0.5 also ends at 1. The drag
    // multiplies the pointer movement by this gain, which is why 0 holds a handle still.
    for (const Ref<MOVELEFTRIGHT>& h : mlr) h->invertx = 1;
}

QT_TYPE_INFO(updown)

void updown::reflect(TypeBuilder<updown>& t) {
    t.field(QT_FIELD(up)).field(QT_FIELD(anim)).field(QT_FIELD(upName)).field(QT_FIELD(downName));
}

void updown::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // Arrivals one, two and three fire upName, downName and upName. If the scene sets up to true,
    // the first arrival fires downName instead.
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
    t.field(QT_FIELD(rot));
}

void offOn::onPress() {
    setAll(rot, false);
}

// The state before the press is not kept, so an object in rot that was already inactive is shown
// on release as well.
void offOn::onRelease() {
    setAll(rot, true);
}

} // namespace qt
