// Animation-event targets that make cutscene characters vanish or appear.
#include "scripting/cast_switches.hpp"

#include "platform/reflect.hpp"

namespace qt {

// Shows and hides groups of objects by switching them active or inactive, mostly through actions
// registered in reflect. The vanishing runs in two stages: effects start at once, and a delayed
// call hides the objects later. The references are used without a check, so each entry has to be
// set.
void PeopleDisappearing::disappearIng() {
    // The sound restarts once per particle system, so with no particles there is no sound either.
    for (const Ref<ParticleSystem>& p : pat) {
        p->play();
        aud->play();
    }
    // Queued even when pat is empty, so the objects still vanish. The string repeats the action
    // name registered in reflect; rename both together.
    callLater("DisAppear", timeToInvoke);
}

void PeopleDisappearing::DisAppear() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

QT_TYPE_INFO(PeopleDisappearing)

void PeopleDisappearing::reflect(TypeBuilder<PeopleDisappearing>& t) {
    t.field(QT_FIELD(go))
        .field(QT_FIELD(pat))
        .field(QT_FIELD(timeToInvoke))
        .field(QT_FIELD(aud))
        .action("disappearIng", &PeopleDisappearing::disappearIng)
        .action("DisAppear", &PeopleDisappearing::DisAppear);
}

// Hiding at the start means the objects may be left active in the scene.
void TurnPlayersOn::onBegin() {
    for (const Ref<GameObject>& g : go) g->setActive(false);
}

void TurnPlayersOn::ONplayers() {
    for (const Ref<GameObject>& g : go) g->setActive(true);
}

QT_TYPE_INFO(TurnPlayersOn)

void TurnPlayersOn::reflect(TypeBuilder<TurnPlayersOn>& t) {
    t.field(QT_FIELD(go)).action("ONplayers", &TurnPlayersOn::ONplayers);
}

void activatePlayer::ACtivatePlayer() {
    Player->setActive(true);
}

QT_TYPE_INFO(activatePlayer)

void activatePlayer::reflect(TypeBuilder<activatePlayer>& t) {
    t.field(QT_FIELD(Player)).action("ACtivatePlayer", &activatePlayer::ACtivatePlayer);
}

} // namespace qt
