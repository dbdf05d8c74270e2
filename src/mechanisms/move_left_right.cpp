// MOVELEFTRIGHT: the handle that slides along world z with "Mouse X".
#include "mechanisms/move_left_right.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Turns sideways pointer movement into a slide of one transform along z. Each drag call scales the
// axis value by the gain and passes it to slide::step with the limits, flags, sounds and
// particles; letting go hands the same effects to slide::release.
QT_TYPE_INFO(MOVELEFTRIGHT)

void MOVELEFTRIGHT::reflect(TypeBuilder<MOVELEFTRIGHT>& t) {
    t.doc("A handle dragged sideways: slides along world z between limits");
    t.field(QT_FIELD(piv)).doc("The handle that moves");
    reflectLimits(t, QT_FIELD(invertx));
    t.gesture(dragged(&MOVELEFTRIGHT::invertx, false));
    reflectFlags(t);
    t.field(QT_FIELD(pat)).doc("Particles that run while it moves (optional)");
}

void MOVELEFTRIGHT::onDrag() {
    Transform& handle = *piv;
    // A gain of 0 makes x 0 whatever the pointer does, which is how a handle stays locked.
    x = input().axis("Mouse X") * invertx;
    slide::step(handle, 2, x, min, max, {temp, isMoving, hasReached}, {aud, aud2, &pat});
}

void MOVELEFTRIGHT::onRelease() {
    slide::release({aud, aud2, &pat});
}

} // namespace qt
