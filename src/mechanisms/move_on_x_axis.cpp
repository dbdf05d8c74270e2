// moveOnXaxis: the sideways slider handle.
#include "mechanisms/move_on_x_axis.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"

namespace qt {

void moveOnXaxis::reflect(TypeBuilder<moveOnXaxis>& t) {
    t.field("piv", &moveOnXaxis::piv)
        .field("min", &moveOnXaxis::min)
        .field("max", &moveOnXaxis::max)
        .field("temp", &moveOnXaxis::temp)
        .field("x", &moveOnXaxis::x)
        .field("invertx", &moveOnXaxis::invertx)
        .field("aud", &moveOnXaxis::aud)
        .field("aud2", &moveOnXaxis::aud2)
        .field("isMoving", &moveOnXaxis::isMoving)
        .field("hasReached", &moveOnXaxis::hasReached);
}

void moveOnXaxis::onTick() {
    slide::findSounds(engine(), aud, aud2);
}

void moveOnXaxis::onPress() {
    isMoving = false;
}

void moveOnXaxis::onDrag() {
    Transform& handle = *piv;
    x = input().axis("Mouse X") * invertx;
    slide::step(handle, 0, x, min, max, {temp, isMoving, hasReached}, {aud, aud2});
}

void moveOnXaxis::onRelease() {
    slide::release({aud, aud2});
}

} // namespace qt
