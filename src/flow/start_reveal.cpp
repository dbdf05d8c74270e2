// Start screens: reveal on start, intro sound.
#include "flow/start_reveal.hpp"

#include "platform/reflect.hpp"

namespace qt {

// Hides a list of objects at begin and shows them when the start action runs. The intro sound has
// separate play and stop actions, so revealing the objects neither starts nor stops it.
void enableStart::onBegin() {
    for (const auto& g : go) g->setActive(false);
}
void enableStart::startgame() {
    for (const auto& g : go) g->setActive(true);
}
void enableStart::PlayIntro() {
    aud->play();
}
void enableStart::StopPlay() {
    aud->stop();
}

QT_TYPE_INFO(enableStart)

void enableStart::reflect(TypeBuilder<enableStart>& t) {
    t.doc("Hides objects until its start action shows them; plays an intro sound");
    t.field(QT_FIELD(go))
        .doc("Objects shown by startgame")
        .field(QT_FIELD(aud))
        .doc("The intro sound")
        .action("startgame", &enableStart::startgame)
        .action("PlayIntro", &enableStart::PlayIntro)
        .action("StopPlay", &enableStart::StopPlay);
}

// Does the reveal only: tap has no onBegin to hide the objects, so they must already be inactive
// in the scene for the tap to show anything new.
void tap::taptostart() {
    for (const auto& g : go) g->setActive(true);
}
QT_TYPE_INFO(tap)

void tap::reflect(TypeBuilder<tap>& t) {
    t.doc("Shows objects on \"tap to start\" (its action)");
    t.field(QT_FIELD(go)).doc("Objects shown").action("taptostart", &tap::taptostart);
}

} // namespace qt
