// Trigger volumes that retune a scripted walker or its animator as the heroine passes.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>

namespace qt {

class movePlayer;

/// Entry of "Player": the walker `mp` takes speed `mpSpeed` (0 stops it, negative backs it up) and
/// `anim` is switched on or off by `animEnabled`.
class changeMovePlayerandAnimation final : public Behaviour {
    QT_COMPONENT(changeMovePlayerandAnimation)
    Ref<movePlayer> mp;
    Ref<Animator> anim;
    int mpSpeed = 0;
    bool animEnabled = false;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<changeMovePlayerandAnimation>& t);
};

/// Entry of "Player" sets `animName1` on `anim`.
class setAnimandReset final : public Behaviour {
    QT_COMPONENT(setAnimandReset)
    Ref<Animator> anim;
    std::string animName1;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<setAnimandReset>& t);
};

} // namespace qt
