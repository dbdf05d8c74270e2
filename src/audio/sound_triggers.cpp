// Sound triggers.
#include "audio/sound_triggers.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Small behaviours that turn an action, a delay, an overlap or an animation event into `play()` or
// `stop()` on a referenced source. They share no state, and only `playsndTrigger` remembers that
// it has fired.
void PLAYSOUND::PlaySoundNow() {
    aud->play();
}
void PLAYSOUND::StopPlay() {
    aud->stop();
}
QT_TYPE_INFO(PLAYSOUND)

void PLAYSOUND::reflect(TypeBuilder<PLAYSOUND>& t) {
    t.doc("Plays or stops a sound (its actions)");
    t.field(QT_FIELD(aud))
        .doc("The sound")
        .action("PlaySoundNow", &PLAYSOUND::PlaySoundNow)
        .action("StopPlay", &PLAYSOUND::StopPlay);
}

void playwithtimesound::onBegin() {
    // The method is given as text, so renaming it means changing this string too.
    callLater("PlaySoundNow", timeToPlay);
}
void playwithtimesound::PlaySoundNow() {
    aud->play();
}
// Stops the source but does not withdraw the call queued by `onBegin`: stopped at 1 second with
// the default 1.5 delay, the sound still starts at 1.5.
void playwithtimesound::StopPlay() {
    aud->stop();
}
QT_TYPE_INFO(playwithtimesound)

void playwithtimesound::reflect(TypeBuilder<playwithtimesound>& t) {
    t.doc("Plays a sound some seconds after the scene begins");
    t.field(QT_FIELD(aud))
        .doc("The sound")
        .field(QT_FIELD(timeToPlay))
        .doc("Seconds after the start")
        .action("PlaySoundNow", &playwithtimesound::PlaySoundNow)
        .action("StopPlay", &playwithtimesound::StopPlay);
}

void playsndTrigger::onOverlapBegin(Collider& other) {
    // Other colliders leave `hasPlayed` untouched, so they do not use up the single play.
    if (!hasTag(other, "Player") || hasPlayed) return;
    aud->play();
    hasPlayed = true;
}
QT_TYPE_INFO(playsndTrigger)

void playsndTrigger::reflect(TypeBuilder<playsndTrigger>& t) {
    t.doc("Plays a sound the first time the heroine enters its volume");
    t.field(QT_FIELD(aud))
        .doc("The sound")
        .field(QT_FIELD(hasPlayed))
        .doc("It has played; set it to silence the trigger");
}

// Animation events reach both methods through the names registered in `reflect`, so those strings
// must keep matching the events.
void legsound::moveT() {
    aud2->play();
}
void legsound::moveD() {
    aud1->play();
}
QT_TYPE_INFO(legsound)

void legsound::reflect(TypeBuilder<legsound>& t) {
    t.doc("Footstep sounds for animation events");
    t.field(QT_FIELD(aud1))
        .doc("Played by moveD")
        .field(QT_FIELD(aud2))
        .doc("Played by moveT")
        .action("moveT", &legsound::moveT)
        .action("moveD", &legsound::moveD);
}

} // namespace qt
