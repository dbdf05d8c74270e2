// The quake and the collapse it brings: explode starts the quake two seconds after the heroine
// arrives, destroythis holds a structure of rigid bodies and lets it go on the quake clip's events,
// rigidDestroy loosens pieces on touch.
#pragma once

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"

#include <string>
#include <vector>

namespace qt {

/// Shows `can` until "Player" enters; 2.0 s after each entry `qk` turns on; the animator bool
/// "quake" follows `qk` every frame.
class explode final : public Behaviour {
    QT_COMPONENT(explode)
    Ref<Animator> anim;
    bool qk = false;
    Ref<GameObject> can;

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    void onTick() override;
    void quaker();
    static void reflect(TypeBuilder<explode>& t);
};

/// The pieces `rb` hang still (kinematic, weightless) from onBegin; firstm ends the quake and
/// loosens them, secondm lets them fall.
class destroythis final : public Behaviour {
    QT_COMPONENT(destroythis)
    std::vector<Ref<Rigidbody>> rb;
    Ref<explode> ep;
    std::vector<Ref<GameObject>> gm;
    Ref<AudioSource> ass;
    Ref<AudioSource> aud1;
    Ref<AudioSource> aud2;
    Ref<Animator> anim;

    void onBegin() override;
    /// Ends the quake, makes the pieces dynamic (still weightless), destroys `gm`, sets "ct",
    /// swaps `aud1` for `aud2`. Precondition: `ep` set (else nothing changes).
    void firstm();
    /// Gravity on for every piece; pieces still kinematic stay put until firstm.
    void secondm();
    void assPlay();
    void assStop();
    static void reflect(TypeBuilder<destroythis>& t);
};

/// Entry of a collider tagged `TagUse` makes the pieces `rb` dynamic (gravity as it was) and
/// starts the particles `pat`.
class rigidDestroy final : public Behaviour {
    QT_COMPONENT(rigidDestroy)
    std::vector<Ref<Rigidbody>> rb;
    std::vector<Ref<ParticleSystem>> pat;
    std::string TagUse = "Player";

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<rigidDestroy>& t);
};

} // namespace qt
