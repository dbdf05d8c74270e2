// GravityOnMouseDown, Rotateauto and gravityShift.
#include "mechanisms/continuous_effects.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Walks lists of bodies or transforms set in the scene and acts on them from each type's tick.
// GravityOnMouseDown waits for a press, while Rotateauto and gravityShift act on every tick. The
// up and down actions of gravityShift only store a direction, which the following ticks apply.
QT_TYPE_INFO(GravityOnMouseDown)

void GravityOnMouseDown::reflect(TypeBuilder<GravityOnMouseDown>& t) {
    t.field(QT_FIELD(rb));
}

void GravityOnMouseDown::onTick() {
    // Any press counts, on the level or on an interface button; nothing turns gravity off again.
    if (!input().pointerDown()) return;
    for (const Ref<Rigidbody>& b : rb) b->useGravity = true;
}

QT_TYPE_INFO(Rotateauto)

void Rotateauto::reflect(TypeBuilder<Rotateauto>& t) {
    t.field(QT_FIELD(trans)).field(QT_FIELD(speed)).field(QT_FIELD(y)).field(QT_FIELD(x));
}

void Rotateauto::onTick() {
    // The field named speed is the z angle, so the defaults turn each transform by (0, 0, 2).
    for (const Ref<Transform>& tr : trans) tr->rotate(Vec3(x, y, speed), Space::Self);
}

QT_TYPE_INFO(gravityShift)

void gravityShift::reflect(TypeBuilder<gravityShift>& t) {
    t.field(QT_FIELD(rb))
        .field(QT_FIELD(gravityNumber))
        .action("SwitchGrav", &gravityShift::SwitchGrav)
        .action("switchGravityUp", &gravityShift::switchGravityUp)
        .action("switchGravityDown", &gravityShift::switchGravityDown);
}

void gravityShift::onTick() {
    SwitchGrav();
}

// Also callable as an action, which adds one more push on top of the tick's own. A gravityNumber
// of 0 adds nothing, and -1 adds (0, -300, 0).
void gravityShift::SwitchGrav() {
    for (const Ref<Rigidbody>& b : rb) b->addAcceleration(Vec3(0.0f, gravityNumber * 300.0f, 0.0f));
}

// Replaces any strength set in the scene: a gravityNumber of 0.5 becomes 1, not 0.5 upwards.
void gravityShift::switchGravityUp() {
    gravityNumber = 1;
}
void gravityShift::switchGravityDown() {
    gravityNumber = -1;
}

} // namespace qt
