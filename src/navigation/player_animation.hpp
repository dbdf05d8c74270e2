// PlayerAnimation: mirrors the heroine's walking flag into her animator every frame.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class PlayerController;

class PlayerAnimation final : public Behaviour {
    QT_COMPONENT(PlayerAnimation)
    Ref<Animator> animator;
    Ref<PlayerController> player;

    void onTick() override;
    static void reflect(TypeBuilder<PlayerAnimation>& t);
};

} // namespace qt
