// Behaviours that switch colliders (and slider handles) on and off.
#include "scripting/collider_switches.hpp"

#include "mechanisms/move_left_right.hpp"
#include "navigation/debug_script.hpp"
#include "navigation/player_controller.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// One-way: there is no exit handler, so the colliders stay on after she leaves, until something
// else switches them off.
void activateCollider::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) setCollidersEnabled(rot, true);
}

QT_TYPE_INFO(activateCollider)

void activateCollider::reflect(TypeBuilder<activateCollider>& t) {
    t.doc("Switches colliders on when the heroine enters");
    t.field(QT_FIELD(rot)).doc("Colliders switched on");
}

// Colliders go first, then the sliders. Neither step is undone on exit, and a repeated entry
// writes the same values again.
void disableCollider::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    DisableCollider();
    DisableMLR();
}

void disableCollider::DisableCollider() {
    setCollidersEnabled(rot, false);
}

void disableCollider::DisableMLR() {
    // The previous gain is overwritten and not kept, so whoever wants to free a slider again has
    // to know its value and sign.
    for (const Ref<MOVELEFTRIGHT>& m : mlr) m->invertx = 0.0f;
}

QT_TYPE_INFO(disableCollider)

void disableCollider::reflect(TypeBuilder<disableCollider>& t) {
    t.doc("Switches colliders off and locks sideways handles when the heroine enters");
    t.field(QT_FIELD(rot))
        .doc("Colliders switched off")
        .field(QT_FIELD(mlr))
        .doc("Handles locked (gain 0)");
}

void offColliderfor2::onTick() {
    // pc2 is read only when pc1 is idle, as the level expects of a scene with one character.
    gateTouch(engine(), pc1->walking || pc2->walking, ml);
}

QT_TYPE_INFO(offColliderfor2)

void offColliderfor2::reflect(TypeBuilder<offColliderfor2>& t) {
    t.doc("Switches colliders off while either of two heroines walks");
    t.field(QT_FIELD(pc1))
        .doc("First heroine")
        .field(QT_FIELD(pc2))
        .doc("Second heroine")
        .field(QT_FIELD(ml))
        .doc("Colliders off while one walks");
}

} // namespace qt
