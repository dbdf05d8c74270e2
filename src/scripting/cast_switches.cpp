// Animation-event targets that make cutscene characters vanish or appear.
#include "scripting/cast_switches.hpp"

#include "platform/reflect.hpp"

namespace qt {

// Shows and hides groups of objects by switching their active state, through actions registered in
// each reflect method. PeopleDisappearing works in two stages: disappearIng starts the effects and
// schedules DisAppear, which hides the group after the delay. TurnPlayersOn hides its group at the
// start and shows it on request, while activatePlayer only shows.
void PeopleDisappearing::disappearIng() {
    // The sound restarts once per particle system, so with no particles there is no sound either.
    for (const Ref<ParticleSystem>& p : pat) {
        p->play();
        aud->play();
    }
    // Outside the loop, so the hiding is scheduled once per call, even when pat is empty. The
    // method is named by a string, so the compiler won't notice if a rename leaves it behind.
    callLater("DisAppear", timeToInvoke);
}

// Also registered as an action of its own; called that way, it hides the group at once, with no
// particles, sound or delay.
void PeopleDisappearing::DisAppear() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

QT_TYPE_INFO(PeopleDisappearing)

void PeopleDisappearing::reflect(TypeBuilder<PeopleDisappearing>& t) {
    t.doc("Makes a group vanish in particles and sound (its action)");
    t.field(QT_FIELD(go))
        .doc("Objects hidden")
        .field(QT_FIELD(pat))
        .doc("Particles started")
        .field(QT_FIELD(timeToInvoke))
        .doc("Seconds between the particles and the vanishing")
        .field(QT_FIELD(aud))
        .doc("Sound played")
        .action("disappearIng", &PeopleDisappearing::disappearIng)
        .action("DisAppear", &PeopleDisappearing::DisAppear);
}

void TurnPlayersOn::onBegin() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

void TurnPlayersOn::ONplayers() {
    for (const Ref<GameObject>& g : go) g->setActive(true);
}

QT_TYPE_INFO(TurnPlayersOn)

void TurnPlayersOn::reflect(TypeBuilder<TurnPlayersOn>& t) {
    t.doc("Hides objects from the start until its action shows them");
    t.field(QT_FIELD(go)).doc("The objects").action("ONplayers", &TurnPlayersOn::ONplayers);
}

// Nothing here hides the object beforehand, so it has to start inactive by other means for this to
// show a change.
void activatePlayer::ACtivatePlayer() {
    Player->setActive(true);
}

QT_TYPE_INFO(activatePlayer)

void activatePlayer::reflect(TypeBuilder<activatePlayer>& t) {
    t.doc("Shows an object (its action)");
    t.field(QT_FIELD(Player))
        .doc("Object shown")
        .action("ACtivatePlayer", &activatePlayer::ACtivatePlayer);
}

} // namespace qt
