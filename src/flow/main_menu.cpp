// Main menu actions.
#include "flow/main_menu.hpp"

#include "flow/progress.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Answers the main menu's buttons by switching panel objects on and off, opening web pages,
// quitting and loading the saved level. The about, controls and studio pairs swap a panel with the
// objects it replaces, while the exit and volume panels simply show and hide. Which panel is open
// is recorded only in the objects' own active flags.
void MainMenuManager::ExitPress() {
    // Where the app cannot close itself there is nothing to confirm.
    if (!engine().app().canQuit) return ExitGame();
    go->setActive(true);
}
void MainMenuManager::NoPress() {
    go->setActive(false);
}
// Reached both as an action of its own and straight from ExitPress when canQuit is false, so
// quit() is also requested where the app cannot close itself.
void MainMenuManager::ExitGame() {
    engine().quit();
}
void MainMenuManager::VOLPress() {
    go5->setActive(true);
}
void MainMenuManager::ExitVOLPress() {
    go5->setActive(false);
}

void MainMenuManager::AboutPress() {
    go2->setActive(true);
    // The flags are set, not toggled, so a repeated press changes nothing more; AboutBack must
    // undo both lines.
    fabt->setActive(false);
}
void MainMenuManager::AboutBack() {
    go2->setActive(false);
    fabt->setActive(true);
}
void MainMenuManager::ControlPress() {
    go3->setActive(true);
    fcntrl->setActive(false);
}
void MainMenuManager::ControlBack() {
    go3->setActive(false);
    fcntrl->setActive(true);
}
void MainMenuManager::ZarvoPress() {
    go4->setActive(true);
    fzarvo->setActive(false);
    fzarvo1->setActive(false);
}
void MainMenuManager::ZarvoBack() {
    go4->setActive(false);
    // Both objects hidden by ZarvoPress have to return here, or the one left out stays hidden
    // after the panel closes.
    fzarvo->setActive(true);
    fzarvo1->setActive(true);
}

void MainMenuManager::openPage(const std::string& key) {
    // The addresses are product data from the game file, not designer wiring: a missing one is
    // reported and nothing opens. openUrl itself refuses anything but http and https.
    const auto it = engine().app().pages.find(key);
    // The early return also keeps the end iterator from being dereferenced below.
    if (it == engine().app().pages.end()) {
        log("no address for page \"" + key + "\" in the game file");
        return;
    }
    engine().app().openUrl(it->second);
}

void MainMenuManager::InstaPress() {
    openPage("photo");
}
void MainMenuManager::FBPress() {
    openPage("social");
}

void MainMenuManager::ContinuePress() {
    // The default 0 makes a missing save fail the test below, so the button then does nothing.
    // Index 0 is the scene that opens at launch and does not count as a save; a stored 3 loads
    // build index 3.
    const int saved = engine().settings().get(kSaveKey, 0);
    if (saved > 0) engine().loadScene(saved);
}

QT_TYPE_INFO(MainMenuManager)

void MainMenuManager::reflect(TypeBuilder<MainMenuManager>& t) {
    t.doc("The main menu's buttons: panels, pages, quit and continue");
    t.field(QT_FIELD(go))
        .doc("Exit confirmation panel")
        .field(QT_FIELD(go2))
        .doc("About panel")
        .field(QT_FIELD(go3))
        .doc("Controls panel")
        .field(QT_FIELD(go4))
        .doc("Studio panel")
        .field(QT_FIELD(go5))
        .doc("Volume panel")
        .field(QT_FIELD(fabt))
        .doc("Hidden while the about panel shows")
        .field(QT_FIELD(fcntrl))
        .doc("Hidden while the controls panel shows")
        .field(QT_FIELD(fzarvo))
        .doc("Hidden while the studio panel shows")
        .field(QT_FIELD(fzarvo1))
        .doc("Also hidden while the studio panel shows")
        .action("ExitPress", &Self::ExitPress)
        .action("NoPress", &Self::NoPress)
        .action("ExitGame", &Self::ExitGame)
        .action("VOLPress", &Self::VOLPress)
        .action("ExitVOLPress", &Self::ExitVOLPress)
        .action("AboutPress", &Self::AboutPress)
        .action("AboutBack", &Self::AboutBack)
        .action("ControlPress", &Self::ControlPress)
        .action("ControlBack", &Self::ControlBack)
        .action("ZarvoPress", &Self::ZarvoPress)
        .action("ZarvoBack", &Self::ZarvoBack)
        .action("InstaPress", &Self::InstaPress)
        .action("FBPress", &Self::FBPress)
        .action("ContinuePress", &Self::ContinuePress);
}

} // namespace qt
