// Pushers: take the heroine out of the player's hands for a stretch and slide a substitute along
// instead. Push starts it, PushStop ends the motion and gives taps back, pushedToFalse re-arms
// both.
//
// Cycle: ready (pushed false) → Push volume → pushing (Push.pushed, move) → PushStop volume →
// stopped (PushStop.pushed; Pushing calls still come due with a zero step) → pushedToFalse volume
// → ready, with num 0.2 for the next run.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class PlayerController;

class Push final : public Behaviour {
    QT_COMPONENT(Push)
    Ref<GameObject> p2;
    Ref<PlayerController> pc;
    bool move = false;
    Ref<GameObject> player;
    float num1 = 0;
    float num2 = 0;
    float num = 0;
    bool pushed = false;
    float pushTime = 0;
    bool p2Active = false;
    bool p2Active2 = true;

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    /// While `move` holds, one Pushing is requested per frame, `pushTime` ahead; never merged.
    void onTick() override;
    /// One step of the substitute along its own axes, by the step current when the call comes due.
    void Pushing();
    static void reflect(TypeBuilder<Push>& t);
};

class PushStop final : public Behaviour {
    QT_COMPONENT(PushStop)
    Ref<Push> pot;
    bool pushed = false;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<PushStop>& t);
};

class pushedToFalse final : public Behaviour {
    QT_COMPONENT(pushedToFalse)
    Ref<Push> pu;
    Ref<PushStop> pus;
    std::vector<Ref<Transform>> playerTrans;
    Vec3 turnNum{0, 0, 0};

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<pushedToFalse>& t);
};

} // namespace qt
