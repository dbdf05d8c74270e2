// rotar: drag the pivots around their screen position; settle them on quarter turns when idle.
#include "mechanisms/rotar.hpp"

#include "mechanisms/quarter_snap.hpp"
#include "navigation/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(rotar)

void rotar::reflect(TypeBuilder<rotar>& t) {
    t.doc("Turns its pivots about their up axis while the pointer is dragged, then eases them to a "
          "quarter turn");
    t.field(QT_FIELD(selectedAxis))
        .doc("Snap mask: Euler components with a non-zero entry settle on quarter turns")
        .field(QT_FIELD(speed))
        .doc("How fast the pivots settle: the fraction of the way per second")
        .field(QT_FIELD(piv))
        .doc("The pivots the drag turns")
        .field(QT_FIELD(pc))
        .doc("The heroines whose walking holds it still (found at start)")
        .field(QT_FIELD(originalRotation))
        .doc("Drag state: a pivot's rotation when the drag began")
        .field(QT_FIELD(startAngle))
        .doc("Drag state: the pointer's screen angle about the pivot when the drag began")
        .field(QT_FIELD(invertRotation))
        .doc("Factor on the drag: 1 with the pointer, -1 against it, 0 stops the drag")
        .action("MouseDown", &rotar::MouseDown)
        .action("MouseHeld", &rotar::MouseHeld)
        // A press anywhere turns the pivots with the pointer's angle about the first one; they
        // settle on quarter turns.
        .gesture(gesture::turn<rotar>(
            [](const rotar& r) -> GameObject* {
                return r.enabled && !r.piv.empty() ? r.piv[0].get() : nullptr;
            },
            {90, -90, 180}));
}

void rotar::onSpawn() {
    pc.clear();
    for (PlayerController* p : engine().findObjectsOfType<PlayerController>()) pc.emplace_back(p);
}

void rotar::onBegin() {
    // One drag start per rotator: with several pivots the last one's rotation is what remains.
    for (const Ref<GameObject>& p : piv) originalRotation = p->transform().rotation();
}

void rotar::MouseDown() {
    snap::beginDrag(engine(), piv, originalRotation, startAngle);
}

void rotar::MouseHeld() {
    for (const Ref<GameObject>& p : piv) {
        Transform& tr = p->transform();
        const float theta = pointerAngleAbout(engine(), tr);
        Quat q = angleAxis(theta - startAngle, tr.up());
        // Dropping z without renormalising is how the swept angle is isolated for a tilted pivot;
        // the read-out takes the shortened quaternion as it stands.
        q.z = 0.0f;
        const Vec3 e = quatToEuler(q);
        const Quat turn = eulerToQuat(Vec3(0.0f, -(e.y * invertRotation), 0.0f));
        tr.setRotation(originalRotation * turn);
    }
}

void rotar::onTick() {
    for (const Ref<PlayerController>& character : pc) {
        if (character->walking) continue;
        if (input().pointerDown()) MouseDown();
        if (input().pointerHeld()) {
            MouseHeld();
            return; // a held drag ends this frame's work: no other character, no snap
        }
        // Runs once per idle character, so two idle characters snap twice a frame.
        snap::settle(piv, selectedAxis, time().deltaTime * speed);
    }
}

void rotar::onPress() {
    // Safe to repeat after onTick: both steps give the same result within one frame.
    if (input().pointerDown()) MouseDown();
    if (input().pointerHeld()) MouseHeld();
}

} // namespace qt
