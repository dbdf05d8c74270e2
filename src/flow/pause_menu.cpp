// Pause menu actions and the loads they make.
#include "flow/pause_menu.hpp"

#include "flow/scene_order.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Opens and closes the pause panel and makes the loads its buttons offer. b1 and go1 always change
// together and in opposite senses, and onBegin and backPress both restore the closed state.
// RestartPress and MainMenu set the time scale to 1 before they load, whereas loadCscene,
// loadPrevCscene and LoadMscene load without touching it.
void pause::onBegin() {
    b1->interactable = true;
    go1->setActive(false);
    engine().time().timeScale = 1;
}

void pause::PausePress() {
    b1->interactable = false;
    go1->setActive(true);
}

void pause::backPress() {
    b1->interactable = true;
    go1->setActive(false);
    engine().time().timeScale = 1;
}

void pause::RestartPress() {
    engine().time().timeScale = 1;
    loadCscene();
}

void pause::loadCscene() {
    reloadActiveScene(engine());
}
// From build index 3 this asks for 2; from 0 it asks for -1, which the engine refuses, so the
// running scene stays.
void pause::loadPrevCscene() {
    loadPreviousScene(engine());
}

void pause::MainMenu() {
    engine().time().timeScale = 1;
    engine().loadScene(kMainMenuIndex);
}

void pause::LoadMscene() {
    engine().loadScene(kMainMenuIndex);
}

QT_TYPE_INFO(pause)

void pause::reflect(TypeBuilder<pause>& t) {
    t.doc("The pause button and menu: resume, restart, previous level, main menu");
    t.field(QT_FIELD(b1))
        .doc("The pause button")
        .field(QT_FIELD(go1))
        .doc("The pause menu panel")
        .action("PausePress", &pause::PausePress)
        .action("backPress", &pause::backPress)
        .action("RestartPress", &pause::RestartPress)
        .action("loadCscene", &pause::loadCscene)
        .action("loadPrevCscene", &pause::loadPrevCscene)
        .action("MainMenu", &pause::MainMenu)
        .action("LoadMscene", &pause::LoadMscene)
        .gesture(gesture::menu());
}

} // namespace qt
