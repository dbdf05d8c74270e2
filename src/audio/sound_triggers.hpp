// Small behaviours that play level sounds on sources set up in the scene: from an action, after a
// delay, on the character's first entry, from animation events. Their sounds end with the scene.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class PLAYSOUND final : public Behaviour {
    QT_COMPONENT(PLAYSOUND)
    Ref<AudioSource> aud;
    void PlaySoundNow();
    void StopPlay();
    static void reflect(TypeBuilder<PLAYSOUND>& t);
};

/// Plays `aud` `timeToPlay` seconds of game time after the scene begins.
class playwithtimesound final : public Behaviour {
    QT_COMPONENT(playwithtimesound)
    Ref<AudioSource> aud;
    float timeToPlay = 1.5f;
    void onBegin() override;
    void PlaySoundNow();
    void StopPlay();
    static void reflect(TypeBuilder<playwithtimesound>& t);
};

/// Plays `aud` the first time the character enters; `hasPlayed` set in the scene silences it.
class playsndTrigger final : public Behaviour {
    QT_COMPONENT(playsndTrigger)
    Ref<AudioSource> aud;
    bool hasPlayed = false;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<playsndTrigger>& t);
};

/// Footsteps from animation events: moveD plays aud1, moveT plays aud2.
class legsound final : public Behaviour {
    QT_COMPONENT(legsound)
    Ref<AudioSource> aud1, aud2;
    void moveT();
    void moveD();
    static void reflect(TypeBuilder<legsound>& t);
};

} // namespace qt
