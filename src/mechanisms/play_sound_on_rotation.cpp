// PlaySoundOnRotation: one rest sound per arrival at a side, one turning sound per departure.
#include "mechanisms/play_sound_on_rotation.hpp"

#include "mechanisms/tagged_sound.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

QT_TYPE_INFO(PlaySoundOnRotation)

void PlaySoundOnRotation::reflect(TypeBuilder<PlaySoundOnRotation>& t) {
    t.doc("Plays a rest sound when its object comes to a quarter turn, a turning sound between");
    t.field(QT_FIELD(aud))
        .doc("The rest sound")
        .field(QT_FIELD(aud2))
        .doc("The turning sound (the source tagged \"FREESOUND\", found every frame)")
        .field(QT_FIELD(rotationObject))
        .doc("Its own object (set at start)")
        .field(QT_FIELD(myRotation))
        .doc("Only y: the last yaw, rounded to whole degrees")
        .field(QT_FIELD(hasPlayed))
        .doc("The rest sound has played since the object last left a side")
        .field(QT_FIELD(notThereYet))
        .doc("The turning sound has started since the object last came to a side");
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
