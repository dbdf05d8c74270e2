// Sound triggers.
#include "audio/sound_triggers.hpp"

#include "platform/tags.hpp"

namespace qt {

void PLAYSOUND::PlaySoundNow() {
    aud->play();
}
void PLAYSOUND::StopPlay() {
    aud->stop();
}
void PLAYSOUND::reflect(TypeBuilder<PLAYSOUND>& t) {
    t.field("aud", &PLAYSOUND::aud)
        .action("PlaySoundNow", &PLAYSOUND::PlaySoundNow)
        .action("StopPlay", &PLAYSOUND::StopPlay);
}

void playwithtimesound::onBegin() {
    callLater("PlaySoundNow", timeToPlay);
}
void playwithtimesound::PlaySoundNow() {
    aud->play();
}
void playwithtimesound::StopPlay() {
    aud->stop();
}
void playwithtimesound::reflect(TypeBuilder<playwithtimesound>& t) {
    t.field("aud", &playwithtimesound::aud)
        .field("timeToPlay", &playwithtimesound::timeToPlay)
        .action("PlaySoundNow", &playwithtimesound::PlaySoundNow)
        .action("StopPlay", &playwithtimesound::StopPlay);
}

void playsndTrigger::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player") || hasPlayed) return;
    aud->play();
    hasPlayed = true;
}
void playsndTrigger::reflect(TypeBuilder<playsndTrigger>& t) {
    t.field("aud", &playsndTrigger::aud).field("hasPlayed", &playsndTrigger::hasPlayed);
}

void legsound::moveT() {
    aud2->play();
}
void legsound::moveD() {
    aud1->play();
}
void legsound::reflect(TypeBuilder<legsound>& t) {
    t.field("aud1", &legsound::aud1)
        .field("aud2", &legsound::aud2)
        .action("moveT", &legsound::moveT)
        .action("moveD", &legsound::moveD);
}

} // namespace qt
