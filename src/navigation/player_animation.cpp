// The animator bool "walking" follows PlayerController.walking.
#include "navigation/player_animation.hpp"

#include "navigation/player_controller.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Copies the controller's walking flag one way into the animator each frame, so a value set on the
// animator elsewhere is soon overwritten.
void PlayerAnimation::onTick() {
    Animator* a = animator.get();
    const PlayerController* p = player.get();
    // With either reference empty, the bool keeps its last value.
    if (a && p) a->setBool("walking", p->walking);
}

QT_TYPE_INFO(PlayerAnimation)

void PlayerAnimation::reflect(TypeBuilder<PlayerAnimation>& t) {
    t.doc("Shows the heroine's walking on her animator (bool \"walking\")");
    t.field(QT_FIELD(animator))
        .doc("Her animator")
        .field(QT_FIELD(player))
        .doc("The controller whose walking it shows");
}

} // namespace qt
