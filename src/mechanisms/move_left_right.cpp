// MOVELEFTRIGHT: the handle that slides along world z with "Mouse X".
#include "mechanisms/move_left_right.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"

namespace qt {

void MOVELEFTRIGHT::reflect(TypeBuilder<MOVELEFTRIGHT>& t) {
    t.field("piv", &MOVELEFTRIGHT::piv)
        .field("min", &MOVELEFTRIGHT::min)
        .field("max", &MOVELEFTRIGHT::max)
        .field("temp", &MOVELEFTRIGHT::temp)
        .field("x", &MOVELEFTRIGHT::x)
        .field("invertx", &MOVELEFTRIGHT::invertx)
        .field("aud", &MOVELEFTRIGHT::aud)
        .field("aud2", &MOVELEFTRIGHT::aud2)
        .field("isMoving", &MOVELEFTRIGHT::isMoving)
        .field("hasReached", &MOVELEFTRIGHT::hasReached)
        .field("pat", &MOVELEFTRIGHT::pat);
}

void MOVELEFTRIGHT::onTick() {
    slide::findSounds(engine(), aud, aud2);
}

void MOVELEFTRIGHT::onPress() {
    isMoving = false;
}

void MOVELEFTRIGHT::onDrag() {
    Transform& handle = *piv;
    x = input().axis("Mouse X") * invertx;
    slide::step(handle, 2, x, min, max, {temp, isMoving, hasReached}, {aud, aud2, &pat});
}

void MOVELEFTRIGHT::onRelease() {
    slide::release({aud, aud2, &pat});
}

} // namespace qt
