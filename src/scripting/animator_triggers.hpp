// Trigger volumes that set animator triggers when the heroine (or the "Playerr" stand-in) enters.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>

namespace qt {

/// Entry of "Player": destroy `go`, then set `animName` on `anim`.
class Trigger final : public Behaviour {
    QT_COMPONENT(Trigger)
    Ref<GameObject> go;
    Ref<Animator> anim;
    std::string animName;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<Trigger>& t);
};

/// Entry of "Player": destroy `go`; with no save yet ("Save" ≤ 0) set "cam" on `anim`, otherwise
/// `animName` on `anim2`.
class STrigger final : public Behaviour {
    QT_COMPONENT(STrigger)
    Ref<GameObject> go;
    Ref<Animator> anim;
    Ref<Animator> anim2;
    std::string animName;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<STrigger>& t);
};

/// Entry of "Player" (or an animation event) sets `st` on `anim`.
class animate final : public Behaviour {
    QT_COMPONENT(animate)
    Ref<Animator> anim;
    std::string st;

    void activateAnim();
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<animate>& t);
};

/// Camera switch for a separate stand-in tagged "Playerr", so the heroine herself never sets it
/// off.
class camswitch final : public Behaviour {
    QT_COMPONENT(camswitch)
    Ref<Animator> anim;
    std::string animName;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<camswitch>& t);
};

} // namespace qt
