// moveOnXaxis: the sideways slider handle.
#include "mechanisms/move_on_x_axis.hpp"

#include "mechanisms/slide_step.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Slides one transform along x from sideways pointer movement, applying the gain before the shared
// step receives the value and the limits. Unlike MOVELEFTRIGHT it passes sounds only, no
// particles.
QT_TYPE_INFO(moveOnXaxis)

void moveOnXaxis::reflect(TypeBuilder<moveOnXaxis>& t) {
    t.doc("A handle dragged sideways: slides along world x between limits");
    t.field(QT_FIELD(piv)).doc("The handle that moves");
    reflectLimits(t, QT_FIELD(invertx));
    t.gesture(dragged(&moveOnXaxis::invertx, false));
    reflectFlags(t);
}

void moveOnXaxis::onDrag() {
    Transform& handle = *piv;
    // With invertx at -1, an axis value of 0.5 becomes -0.5, so the handle is driven against the
    // pointer.
    x = input().axis("Mouse X") * invertx;
    slide::step(handle, 0, x, min, max, {temp, isMoving, hasReached}, {aud, aud2});
}

void moveOnXaxis::onRelease() {
    slide::release({aud, aud2});
}

} // namespace qt
