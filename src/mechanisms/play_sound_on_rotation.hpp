// PlaySoundOnRotation: the rest sound when a turned object comes to a side, the turning sound
// while it is away.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class PlaySoundOnRotation final : public Behaviour {
    QT_COMPONENT(PlaySoundOnRotation)
    Ref<AudioSource> aud;  // rest sound
    Ref<AudioSource> aud2; // turning sound, found by the tag "FREESOUND" every frame
    Ref<Transform> rotationObject;
    Vec3 myRotation{0, 0, 0}; // only y is written
    bool hasPlayed = false;
    bool notThereYet = false;

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<PlaySoundOnRotation>& t);
};

} // namespace qt
