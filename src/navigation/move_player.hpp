// movePlayer: the straight-ahead walker of scripted characters.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class movePlayer final : public Behaviour {
    QT_COMPONENT(movePlayer)
    float speed = 1;
    Ref<Animator> anim;

    void onBegin() override;
    void onPhysicsTick() override;
    static void reflect(TypeBuilder<movePlayer>& t);
};

} // namespace qt
