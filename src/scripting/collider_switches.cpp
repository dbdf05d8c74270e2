// Behaviours that switch colliders (and slider handles) on and off.
#include "scripting/collider_switches.hpp"

#include "mechanisms/move_left_right.hpp"
#include "navigation/debug_script.hpp"
#include "navigation/player_controller.hpp"
#include "platform/tags.hpp"

namespace qt {

void activateCollider::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setCollidersEnabled(rot, true);
}

void activateCollider::reflect(TypeBuilder<activateCollider>& t) {
    t.field("rot", &activateCollider::rot);
}

void disableCollider::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    DisableCollider();
    DisableMLR();
}

void disableCollider::DisableCollider() {
    setCollidersEnabled(rot, false);
}

void disableCollider::DisableMLR() {
    for (const Ref<MOVELEFTRIGHT>& m : mlr) m->invertx = 0.0f;
}

void disableCollider::reflect(TypeBuilder<disableCollider>& t) {
    t.field("rot", &disableCollider::rot).field("mlr", &disableCollider::mlr);
}

void offColliderfor2::onTick() {
    // pc2 is read only when pc1 is idle, as the level expects of a scene with one character.
    gateTouch(engine(), pc1->walking || pc2->walking, ml);
}

void offColliderfor2::reflect(TypeBuilder<offColliderfor2>& t) {
    t.field("pc1", &offColliderfor2::pc1)
        .field("pc2", &offColliderfor2::pc2)
        .field("ml", &offColliderfor2::ml);
}

} // namespace qt
