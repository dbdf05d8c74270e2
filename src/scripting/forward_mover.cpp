// A cutscene mover that drives forward at constant speed, and its delayed starter.
#include "scripting/forward_mover.hpp"

#include "platform/time.hpp"
#include "platform/transform.hpp"

namespace qt {

void lev1cutscene::onTick() {
    transform().translate(Vec3(0, 0, speed * time().deltaTime));
}

void lev1cutscene::reflect(TypeBuilder<lev1cutscene>& t) {
    t.field("speed", &lev1cutscene::speed);
}

void enablepush::onBegin() {
    lc->enabled = false;
}

void enablepush::onTick() {
    callLater("MoveFwd", timeSec);
}

void enablepush::MoveFwd() {
    lc->enabled = true;
}

void enablepush::reflect(TypeBuilder<enablepush>& t) {
    t.field("lc", &enablepush::lc)
        .field("timeSec", &enablepush::timeSec)
        .action("MoveFwd", &enablepush::MoveFwd);
}

} // namespace qt
