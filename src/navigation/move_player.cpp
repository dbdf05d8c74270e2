// The scripted walker: a fixed forward speed along its own +z, stepped with physics.
#include "navigation/move_player.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

void movePlayer::onBegin() {
    anim = gameObject().getComponent<Animator>();
    anim->setFloat("Blend", 0.5f);
}

void movePlayer::onPhysicsTick() {
    transform().translate(Vec3(0, 0, 1) * (speed * time().fixedDeltaTime), Space::Self);
}

QT_TYPE_INFO(movePlayer)

void movePlayer::reflect(TypeBuilder<movePlayer>& t) {
    t.doc("A scripted walker that moves forward along its own z at constant speed");
    t.field(QT_FIELD(speed))
        .doc("World units per second")
        .field(QT_FIELD(anim))
        .doc("Its animator (found on the same object)");
}

} // namespace qt
