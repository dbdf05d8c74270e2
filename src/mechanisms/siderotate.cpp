// siderotate: the rotator machine about each pivot's forward axis, with no walking test.
#include "mechanisms/siderotate.hpp"

#include "mechanisms/quarter_snap.hpp"
#include "navigation/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(siderotate)

void siderotate::reflect(TypeBuilder<siderotate>& t) {
    t.doc("Turns its pivots about their forward axis while dragged, then eases them to a quarter "
          "turn");
    t.field(QT_FIELD(selectedAxis))
        .doc("Snap mask: Euler components with a non-zero entry settle on quarter turns")
        .field(QT_FIELD(speed))
        .doc("How fast the pivots settle: the fraction of the way per second")
        .field(QT_FIELD(piv))
        .doc("The pivots the drag turns")
        .field(QT_FIELD(player))
        .doc("The heroine it turns on again when the pointer is released")
        .field(QT_FIELD(originalRotation))
        .doc("Drag state: a pivot's rotation when the drag began")
        .field(QT_FIELD(startAngle))
        .doc("Drag state: the pointer's screen angle about the pivot when the drag began")
        .action("MouseDown", &siderotate::MouseDown)
        .action("MouseHeld", &siderotate::MouseHeld)
        // A press anywhere turns the pivots with the pointer's angle about the first one; they
        // settle on quarter turns.
        .gesture(gesture::turn<siderotate>(
            [](const siderotate& r) -> GameObject* {
                return r.enabled && !r.piv.empty() ? r.piv[0].get() : nullptr;
            },
            {90, -90, 180}));
}

void siderotate::onBegin() {
    for (const Ref<GameObject>& p : piv) originalRotation = p->transform().rotation();
}

void siderotate::MouseDown() {
    snap::beginDrag(engine(), piv, originalRotation, startAngle);
}

void siderotate::MouseHeld() {
    for (const Ref<GameObject>& p : piv) {
        Transform& tr = p->transform();
        const float theta = pointerAngleAbout(engine(), tr);
        Quat q = angleAxis(theta - startAngle, tr.forward());
        q.x = 0.0f;
        q.y = 0.0f;
        const Vec3 e = quatToEuler(q);
        // The roll goes in as read, not negated: the side rotator follows the pointer as is.
        tr.setRotation(originalRotation * eulerToQuat(Vec3(0.0f, 0.0f, e.z)));
    }
}

void siderotate::onTick() {
    if (input().pointerDown()) MouseDown();
    if (input().pointerHeld()) {
        MouseHeld();
        return;
    }
    snap::settle(piv, selectedAxis, time().deltaTime * speed);
    // Whatever turned the controller off, an idle frame of the side rotator turns it back on.
    player->enabled = true;
}

QT_TYPE_INFO(rotar2)

void rotar2::reflect(TypeBuilder<rotar2>& t) {
    t.doc("A rotator placeholder with no fields; it does nothing");
}

} // namespace qt
