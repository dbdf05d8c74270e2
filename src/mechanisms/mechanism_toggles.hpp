// Toggles a level fires when the heroine arrives, or on a press: rotators on and off, handles
// unlocked, an up/down animation, and objects hidden while a press is held.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>
#include <vector>

namespace qt {

class MOVELEFTRIGHT;

class DeactivateRotar final : public Behaviour {
    QT_COMPONENT(DeactivateRotar)
    std::vector<Ref<GameObject>> rot;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<DeactivateRotar>& t);
};

class activateRotar final : public Behaviour {
    QT_COMPONENT(activateRotar)
    std::vector<Ref<GameObject>> rot;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<activateRotar>& t);
};

class EnableMLR final : public Behaviour {
    QT_COMPONENT(EnableMLR)
    std::vector<Ref<MOVELEFTRIGHT>> mlr;
    void onOverlapBegin(Collider& other) override;
    /// Give every handle in mlr its gain of 1 back (unlocks a handle locked with gain 0).
    void EnableMLRR();
    static void reflect(TypeBuilder<EnableMLR>& t);
};

/// Alternates with each arrival, starting from down, so the first arrival fires upName.
class updown final : public Behaviour {
    QT_COMPONENT(updown)
    bool up = false;
    Ref<Animator> anim;
    std::string upName = "up";
    std::string downName = "down";
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<updown>& t);
};

class offOn final : public Behaviour {
    QT_COMPONENT(offOn)
    std::vector<Ref<GameObject>> rot;
    void onPress() override;
    void onRelease() override;
    static void reflect(TypeBuilder<offOn>& t);
};

} // namespace qt
