// GravityOnMouseDown, Rotateauto and gravityShift.
#include "mechanisms/continuous_effects.hpp"

#include "platform/engine.hpp"

namespace qt {

void GravityOnMouseDown::reflect(TypeBuilder<GravityOnMouseDown>& t) {
    t.field("rb", &GravityOnMouseDown::rb);
}

void GravityOnMouseDown::onTick() {
    // Any press counts, on the level or on an interface button; nothing turns gravity off again.
    if (!input().pointerDown()) return;
    for (const Ref<Rigidbody>& b : rb) b->useGravity = true;
}

void Rotateauto::reflect(TypeBuilder<Rotateauto>& t) {
    t.field("trans", &Rotateauto::trans)
        .field("speed", &Rotateauto::speed)
        .field("y", &Rotateauto::y)
        .field("x", &Rotateauto::x);
}

void Rotateauto::onTick() {
    for (const Ref<Transform>& tr : trans) tr->rotate(Vec3(x, y, speed), Space::Self);
}

void gravityShift::reflect(TypeBuilder<gravityShift>& t) {
    t.field("rb", &gravityShift::rb)
        .field("gravityNumber", &gravityShift::gravityNumber)
        .action("SwitchGrav", &gravityShift::SwitchGrav)
        .action("switchGravityUp", &gravityShift::switchGravityUp)
        .action("switchGravityDown", &gravityShift::switchGravityDown);
}

void gravityShift::onTick() {
    SwitchGrav();
}

void gravityShift::SwitchGrav() {
    for (const Ref<Rigidbody>& b : rb) b->addAcceleration(Vec3(0.0f, gravityNumber * 300.0f, 0.0f));
}

void gravityShift::switchGravityUp() {
    gravityNumber = 1;
}
void gravityShift::switchGravityDown() {
    gravityNumber = -1;
}

} // namespace qt
