// Start screens: reveal on start, intro sound.
#include "flow/start_reveal.hpp"

namespace qt {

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

void enableStart::reflect(TypeBuilder<enableStart>& t) {
    t.field("go", &enableStart::go)
        .field("aud", &enableStart::aud)
        .action("startgame", &enableStart::startgame)
        .action("PlayIntro", &enableStart::PlayIntro)
        .action("StopPlay", &enableStart::StopPlay);
}

void tap::taptostart() {
    for (const auto& g : go) g->setActive(true);
}
void tap::reflect(TypeBuilder<tap>& t) {
    t.field("go", &tap::go).action("taptostart", &tap::taptostart);
}

} // namespace qt
