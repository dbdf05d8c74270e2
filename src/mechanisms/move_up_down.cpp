// MOVEUPDOWN and MoveUpDownLots: the vertical slider handles.
#include "mechanisms/move_up_down.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Feeds the vertical pointer movement times inverty to the shared step on axis 1, once for
// MOVEUPDOWN and once per listed handle for MoveUpDownLots. MOVEUPDOWN also passes its particle
// reference along with the sounds, on both drag and release.
QT_TYPE_INFO(MOVEUPDOWN)

void MOVEUPDOWN::reflect(TypeBuilder<MOVEUPDOWN>& t) {
    t.field(QT_FIELD(piv));
    reflectLimits(t, QT_FIELD(inverty));
    t.field(QT_FIELD(pat));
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
    t.field(QT_FIELD(piv));
    reflectLimits(t, QT_FIELD(inverty));
    reflectFlags(t);
}

void MoveUpDownLots::onDrag() {
    for (const Ref<Transform>& p : piv) {
        Transform& handle = *p;
        // The handles share one gain and one pair of limits: a reading of 0.5 with inverty -1
        // steps each by x = -0.5.
        x = input().axis("Mouse Y") * inverty;
        slide::step(handle, 1, x, min, max, {temp, isMoving, hasReached}, {aud, aud2});
    }
}

void MoveUpDownLots::onRelease() {
    slide::release({aud, aud2});
}

} // namespace qt
