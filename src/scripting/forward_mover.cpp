// A cutscene mover that drives forward at constant speed, and its delayed starter.
#include "scripting/forward_mover.hpp"

#include "platform/reflect.hpp"
#include "platform/time.hpp"
#include "platform/transform.hpp"

namespace qt {

void lev1cutscene::onTick() {
    // Scaling by the frame time keeps the speed independent of the frame rate: at speed 2, a frame
    // of 0.5 s moves the object 1 unit.
    transform().translate(Vec3(0, 0, speed * time().deltaTime));
}

QT_TYPE_INFO(lev1cutscene)

void lev1cutscene::reflect(TypeBuilder<lev1cutscene>& t) {
    t.doc("Moves its object forward along its own z while enabled");
    t.field(QT_FIELD(speed)).doc("World units per second");
}

// The mover is switched off here so that it stays still until the first MoveFwd comes due, with
// the default about 9 s after the first tick.
void enablepush::onBegin() {
    lc->enabled = false;
}

void enablepush::onTick() {
    callLater("MoveFwd", timeSec);
}

void enablepush::MoveFwd() {
    lc->enabled = true;
}

QT_TYPE_INFO(enablepush)

void enablepush::reflect(TypeBuilder<enablepush>& t) {
    t.doc("Starts a mover some seconds after the level begins");
    t.field(QT_FIELD(lc))
        .doc("The mover")
        .field(QT_FIELD(timeSec))
        .doc("Seconds before it starts")
        .action("MoveFwd", &enablepush::MoveFwd);
}

} // namespace qt
