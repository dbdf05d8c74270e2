// Main menu actions.
#include "flow/main_menu.hpp"

#include "flow/progress.hpp"
#include "platform/engine.hpp"

namespace qt {

void MainMenuManager::ExitPress() {
    go->setActive(true);
}
void MainMenuManager::NoPress() {
    go->setActive(false);
}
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
    fzarvo->setActive(true);
    fzarvo1->setActive(true);
}

void MainMenuManager::openPage(const std::string& key) {
    // The addresses are product data from the game file, not designer wiring: a missing one is
    // reported and nothing opens. openUrl itself refuses anything but http and https.
    const auto it = engine().app().pages.find(key);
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
    const int saved = engine().settings().get(kSaveKey, 0);
    if (saved > 0) engine().loadScene(saved);
}

void MainMenuManager::reflect(TypeBuilder<MainMenuManager>& t) {
    using M = MainMenuManager;
    t.field("go", &M::go)
        .field("go2", &M::go2)
        .field("go3", &M::go3)
        .field("go4", &M::go4)
        .field("go5", &M::go5)
        .field("fabt", &M::fabt)
        .field("fcntrl", &M::fcntrl)
        .field("fzarvo", &M::fzarvo)
        .field("fzarvo1", &M::fzarvo1)
        .action("ExitPress", &M::ExitPress)
        .action("NoPress", &M::NoPress)
        .action("ExitGame", &M::ExitGame)
        .action("VOLPress", &M::VOLPress)
        .action("ExitVOLPress", &M::ExitVOLPress)
        .action("AboutPress", &M::AboutPress)
        .action("AboutBack", &M::AboutBack)
        .action("ControlPress", &M::ControlPress)
        .action("ControlBack", &M::ControlBack)
        .action("ZarvoPress", &M::ZarvoPress)
        .action("ZarvoBack", &M::ZarvoBack)
        .action("InstaPress", &M::InstaPress)
        .action("FBPress", &M::FBPress)
        .action("ContinuePress", &M::ContinuePress);
}

} // namespace qt
