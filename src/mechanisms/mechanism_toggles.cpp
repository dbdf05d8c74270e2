// The arrival and press toggles; arrivals count only for the collider tagged "Player".
#include "mechanisms/mechanism_toggles.hpp"

#include "mechanisms/move_left_right.hpp"
#include "platform/tags.hpp"

namespace qt {

namespace {
void setAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects) o->setActive(active);
}
} // namespace

void DeactivateRotar::reflect(TypeBuilder<DeactivateRotar>& t) {
    t.field("rot", &DeactivateRotar::rot);
}

void DeactivateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, false);
}

void activateRotar::reflect(TypeBuilder<activateRotar>& t) {
    t.field("rot", &activateRotar::rot);
}

void activateRotar::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setAll(rot, true);
}

void EnableMLR::reflect(TypeBuilder<EnableMLR>& t) {
    t.field("mlr", &EnableMLR::mlr).action("EnableMLRR", &EnableMLR::EnableMLRR);
}

void EnableMLR::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) EnableMLRR();
}

void EnableMLR::EnableMLRR() {
    for (const Ref<MOVELEFTRIGHT>& h : mlr) h->invertx = 1;
}

void updown::reflect(TypeBuilder<updown>& t) {
    t.field("up", &updown::up)
        .field("anim", &updown::anim)
        .field("upName", &updown::upName)
        .field("downName", &updown::downName);
}

void updown::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    if (up) {
        up = false;
        anim->setTrigger(downName);
    } else {
        up = true;
        anim->setTrigger(upName);
    }
}

void offOn::reflect(TypeBuilder<offOn>& t) {
    t.field("rot", &offOn::rot);
}

void offOn::onPress() {
    setAll(rot, false);
}

void offOn::onRelease() {
    setAll(rot, true);
}

} // namespace qt
