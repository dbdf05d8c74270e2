// Sound triggers.
#include "audio/sound_triggers.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// These behaviours turn actions, a delay, an overlap or animation events into play and stop calls
// on audio sources. Each reflect lists the fields a scene can set and the names its methods are
// called by, so those names must stay in step with scene data.
void PLAYSOUND::PlaySoundNow() {
    aud->play();
}
void PLAYSOUND::StopPlay() {
    aud->stop();
}
QT_TYPE_INFO(PLAYSOUND)

void PLAYSOUND::reflect(TypeBuilder<PLAYSOUND>& t) {
    t.field(QT_FIELD(aud))
        .action("PlaySoundNow", &PLAYSOUND::PlaySoundNow)
        .action("StopPlay", &PLAYSOUND::StopPlay);
}

void playwithtimesound::onBegin() {
    // The call is made by name, so this string must match the action registered in reflect below.
    callLater("PlaySoundNow", timeToPlay);
}
void playwithtimesound::PlaySoundNow() {
    aud->play();
}
void playwithtimesound::StopPlay() {
    aud->stop();
}
QT_TYPE_INFO(playwithtimesound)

void playwithtimesound::reflect(TypeBuilder<playwithtimesound>& t) {
    t.field(QT_FIELD(aud))
        .field(QT_FIELD(timeToPlay))
        .action("PlaySoundNow", &playwithtimesound::PlaySoundNow)
        .action("StopPlay", &playwithtimesound::StopPlay);
}

void playsndTrigger::onOverlapBegin(Collider& other) {
    // The tag test means other colliders leave hasPlayed unset. Nothing in this class clears the
    // flag again.
    if (!hasTag(other, "Player") || hasPlayed) return;
    aud->play();
    hasPlayed = true;
}
QT_TYPE_INFO(playsndTrigger)

void playsndTrigger::reflect(TypeBuilder<playsndTrigger>& t) {
    t.field(QT_FIELD(aud)).field(QT_FIELD(hasPlayed));
}

void legsound::moveT() {
    aud2->play();
}
void legsound::moveD() {
    aud1->play();
}
QT_TYPE_INFO(legsound)

void legsound::reflect(TypeBuilder<legsound>& t) {
    t.field(QT_FIELD(aud1))
        .field(QT_FIELD(aud2))
        .action("moveT", &legsound::moveT)
        .action("moveD", &legsound::moveD);
}

} // namespace qt
