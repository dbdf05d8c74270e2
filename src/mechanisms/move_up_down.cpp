// MOVEUPDOWN and MoveUpDownLots: the vertical slider handles.
#include "mechanisms/move_up_down.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"

namespace qt {

void MOVEUPDOWN::reflect(TypeBuilder<MOVEUPDOWN>& t) {
    t.field("piv", &MOVEUPDOWN::piv)
        .field("min", &MOVEUPDOWN::min)
        .field("max", &MOVEUPDOWN::max)
        .field("temp", &MOVEUPDOWN::temp)
        .field("x", &MOVEUPDOWN::x)
        .field("inverty", &MOVEUPDOWN::inverty)
        .field("aud", &MOVEUPDOWN::aud)
        .field("aud2", &MOVEUPDOWN::aud2)
        .field("pat", &MOVEUPDOWN::pat)
        .field("isMoving", &MOVEUPDOWN::isMoving)
        .field("hasReached", &MOVEUPDOWN::hasReached);
}

void MOVEUPDOWN::onTick() {
    slide::findSounds(engine(), aud, aud2);
}

void MOVEUPDOWN::onPress() {
    isMoving = false;
}

void MOVEUPDOWN::onDrag() {
    Transform& handle = *piv;
    x = input().axis("Mouse Y") * inverty;
    slide::step(handle, 1, x, min, max, {temp, isMoving, hasReached}, {aud, aud2, &pat});
}

void MOVEUPDOWN::onRelease() {
    slide::release({aud, aud2, &pat});
}

void MoveUpDownLots::reflect(TypeBuilder<MoveUpDownLots>& t) {
    t.field("piv", &MoveUpDownLots::piv)
        .field("min", &MoveUpDownLots::min)
        .field("max", &MoveUpDownLots::max)
        .field("temp", &MoveUpDownLots::temp)
        .field("x", &MoveUpDownLots::x)
        .field("inverty", &MoveUpDownLots::inverty)
        .field("aud", &MoveUpDownLots::aud)
        .field("aud2", &MoveUpDownLots::aud2)
        .field("isMoving", &MoveUpDownLots::isMoving)
        .field("hasReached", &MoveUpDownLots::hasReached);
}

void MoveUpDownLots::onTick() {
    slide::findSounds(engine(), aud, aud2);
}

void MoveUpDownLots::onPress() {
    isMoving = false;
}

void MoveUpDownLots::onDrag() {
    for (const Ref<Transform>& p : piv) {
        Transform& handle = *p;
        x = input().axis("Mouse Y") * inverty;
        slide::step(handle, 1, x, min, max, {temp, isMoving, hasReached}, {aud, aud2});
    }
}

void MoveUpDownLots::onRelease() {
    slide::release({aud, aud2});
}

} // namespace qt
