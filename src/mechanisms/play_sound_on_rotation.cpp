// PlaySoundOnRotation: one rest sound per arrival at a side, one turning sound per departure.
#include "mechanisms/play_sound_on_rotation.hpp"

#include "mechanisms/tagged_sound.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(PlaySoundOnRotation)

void PlaySoundOnRotation::reflect(TypeBuilder<PlaySoundOnRotation>& t) {
    t.field(QT_FIELD(aud))
        .field(QT_FIELD(aud2))
        .field(QT_FIELD(rotationObject))
        .field(QT_FIELD(myRotation))
        .field(QT_FIELD(hasPlayed))
        .field(QT_FIELD(notThereYet));
}

void PlaySoundOnRotation::onBegin() {
    rotationObject = Ref<Transform>(&transform());
}

void PlaySoundOnRotation::onTick() {
    aud2 = soundTagged(engine(), "FREESOUND");
    const float r = roundEven(rotationObject->eulerAngles().y);
    myRotation.y = r;
    // The first side is a band (0..10) rather than a point: a yaw just past 0 reads near 0 or
    // near 360 depending on its sign, and only the low side is caught here.
    const bool atSide = r <= 10.0f || r == 90.0f || r == 180.0f || r == 270.0f;
    if (atSide) {
        if (!hasPlayed) {
            aud->play();
            aud2->stop();
            hasPlayed = true;
            notThereYet = false;
        }
    } else {
        aud->stop();
        hasPlayed = false;
        if (!notThereYet) {
            aud2->play();
            notThereYet = true;
        }
    }
}

} // namespace qt
