// GravityOnMouseDown, Rotateauto and gravityShift.
#include "mechanisms/continuous_effects.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Three independent per-frame effects, each working through its own list of references. One sets
// the gravity flag on its bodies when a press arrives, one adds a fixed turn to its transforms,
// and one adds a vertical acceleration whose direction is held in gravityNumber. The two direction
// switches only store a sign; the push itself comes from SwitchGrav, which onTick calls.
QT_TYPE_INFO(GravityOnMouseDown)

void GravityOnMouseDown::reflect(TypeBuilder<GravityOnMouseDown>& t) {
    t.doc("Turns gravity on for bodies at the first press anywhere");
    t.field(QT_FIELD(rb)).doc("The bodies that start falling");
}

void GravityOnMouseDown::onTick() {
    // Any press counts, on the level or on an interface button; nothing turns gravity off again.
    if (!input().pointerDown()) return;
    // Setting the flag again on a later press changes nothing, so no record of the first press is
    // kept.
    for (const Ref<Rigidbody>& b : rb) b->useGravity = true;
}

QT_TYPE_INFO(Rotateauto)

void Rotateauto::reflect(TypeBuilder<Rotateauto>& t) {
    t.doc("Turns transforms a little every frame, in their own frame");
    t.field(QT_FIELD(trans))
        .doc("The transforms it turns")
        .field(QT_FIELD(speed))
        .doc("Degrees about z per frame")
        .field(QT_FIELD(y))
        .doc("Degrees about y per frame")
        .field(QT_FIELD(x))
        .doc("Degrees about x per frame");
}

void Rotateauto::onTick() {
    // With the defaults (0, 0, 2) a transform turns 2 degrees about its own z each frame, a full
    // circle in 180 frames.
    for (const Ref<Transform>& tr : trans) tr->rotate(Vec3(x, y, speed), Space::Self);
}

QT_TYPE_INFO(gravityShift)

void gravityShift::reflect(TypeBuilder<gravityShift>& t) {
    t.doc("Pushes bodies up or down every frame, whatever their mass");
    t.field(QT_FIELD(rb))
        .doc("The bodies it pushes")
        .field(QT_FIELD(gravityNumber))
        .doc("Direction: 1 up, -1 down (times 300 units/s²), 0 none")
        .action("SwitchGrav", &gravityShift::SwitchGrav)
        .action("switchGravityUp", &gravityShift::switchGravityUp)
        .action("switchGravityDown", &gravityShift::switchGravityDown);
}

void gravityShift::onTick() {
    SwitchGrav();
}

void gravityShift::SwitchGrav() {
    // A gravityNumber of -1 gives (0, -300, 0); the default 0 adds nothing, so bodies are not
    // pushed until a direction is set.
    for (const Ref<Rigidbody>& b : rb) b->addAcceleration(Vec3(0.0f, gravityNumber * 300.0f, 0.0f));
}

void gravityShift::switchGravityUp() {
    gravityNumber = 1;
}
void gravityShift::switchGravityDown() {
    gravityNumber = -1;
}

} // namespace qt
