// The animator bool "walking" follows PlayerController.walking.
#include "navigation/player_animation.hpp"

#include "navigation/player_controller.hpp"

namespace qt {

void PlayerAnimation::onTick() {
    Animator* a = animator.get();
    const PlayerController* p = player.get();
    if (a && p) a->setBool("walking", p->walking);
}

void PlayerAnimation::reflect(TypeBuilder<PlayerAnimation>& t) {
    t.field("animator", &PlayerAnimation::animator).field("player", &PlayerAnimation::player);
}

} // namespace qt
