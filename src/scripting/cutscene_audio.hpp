// Cutscene sound hooks: a camera clip's start and end events, and a music swap on entry.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

/// Animation events of a camera clip: camStart plays `aud`, camFinish shows `can`.
class CamScript final : public Behaviour {
    QT_COMPONENT(CamScript)
    Ref<AudioSource> aud;
    Ref<GameObject> can;

    void camStart();
    void camFinish();
    static void reflect(TypeBuilder<CamScript>& t);
};

/// Entry of "Player": stop `aud1`, then (re)start `aud2`.
class cutAndPlay final : public Behaviour {
    QT_COMPONENT(cutAndPlay)
    Ref<AudioSource> aud1;
    Ref<AudioSource> aud2;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<cutAndPlay>& t);
};

} // namespace qt
