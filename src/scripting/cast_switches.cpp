// Animation-event targets that make cutscene characters vanish or appear.
#include "scripting/cast_switches.hpp"

namespace qt {

void PeopleDisappearing::disappearIng() {
    // The sound restarts once per particle system, so with no particles there is no sound either.
    for (const Ref<ParticleSystem>& p : pat) {
        p->play();
        aud->play();
    }
    callLater("DisAppear", timeToInvoke);
}

void PeopleDisappearing::DisAppear() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

void PeopleDisappearing::reflect(TypeBuilder<PeopleDisappearing>& t) {
    t.field("go", &PeopleDisappearing::go)
        .field("pat", &PeopleDisappearing::pat)
        .field("timeToInvoke", &PeopleDisappearing::timeToInvoke)
        .field("aud", &PeopleDisappearing::aud)
        .action("disappearIng", &PeopleDisappearing::disappearIng)
        .action("DisAppear", &PeopleDisappearing::DisAppear);
}

void TurnPlayersOn::onBegin() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

void TurnPlayersOn::ONplayers() {
    for (const Ref<GameObject>& g : go) g->setActive(true);
}

void TurnPlayersOn::reflect(TypeBuilder<TurnPlayersOn>& t) {
    t.field("go", &TurnPlayersOn::go).action("ONplayers", &TurnPlayersOn::ONplayers);
}

void activatePlayer::ACtivatePlayer() {
    Player->setActive(true);
}

void activatePlayer::reflect(TypeBuilder<activatePlayer>& t) {
    t.field("Player", &activatePlayer::Player)
        .action("ACtivatePlayer", &activatePlayer::ACtivatePlayer);
}

} // namespace qt
