// MOVEUPDOWN and MoveUpDownLots: the vertical slider handles.
#include "mechanisms/move_up_down.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Vertical pointer movement feeds the shared slide step along y, axis index 1. One component moves
// a single transform and also passes particles; the other repeats the step for each transform in a
// list, with the same limits and flags.
QT_TYPE_INFO(MOVEUPDOWN)

void MOVEUPDOWN::reflect(TypeBuilder<MOVEUPDOWN>& t) {
    t.doc("A handle dragged up and down: slides along world y between limits");
    t.field(QT_FIELD(piv)).doc("The handle that moves");
    reflectLimits(t, QT_FIELD(inverty));
    t.gesture(dragged(&MOVEUPDOWN::inverty, true));
    t.field(QT_FIELD(pat)).doc("Particles that run while it moves (optional)");
    reflectFlags(t);
}

void MOVEUPDOWN::onDrag() {
    Transform& handle = *piv;
    x = input().axis("Mouse Y") * inverty;
    slide::step(handle, 1, x, min, max, {temp, isMoving, hasReached}, {aud, aud2, &pat});
}

void MOVEUPDOWN::onRelease() {
    slide::release({aud, aud2, &pat});
}

QT_TYPE_INFO(MoveUpDownLots)

void MoveUpDownLots::reflect(TypeBuilder<MoveUpDownLots>& t) {
    t.doc("Several handles dragged up and down together along world y");
    t.field(QT_FIELD(piv)).doc("The handles that move, all between the same limits");
    reflectLimits(t, QT_FIELD(inverty));
    t.gesture(dragged(&MoveUpDownLots::inverty, true));
    reflectFlags(t);
}

void MoveUpDownLots::onDrag() {
    // An empty list takes no step, so x and the flags keep their previous values.
    for (const Ref<Transform>& p : piv) {
        Transform& handle = *p;
        // Computed afresh for each handle, so each step starts from the scaled axis value whatever
        // the previous step did with x.
        x = input().axis("Mouse Y") * inverty;
        slide::step(handle, 1, x, min, max, {temp, isMoving, hasReached}, {aud, aud2});
    }
}

void MoveUpDownLots::onRelease() {
    // One release serves the whole group, because the handles share one pair of sounds.
    slide::release({aud, aud2});
}

} // namespace qt
