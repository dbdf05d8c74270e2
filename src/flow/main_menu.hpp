// The main menu: side panels shown and hidden by buttons, quitting, the studio's two pages and
// continuing the level saved last. Panels open in any combination; no action closes another.
#pragma once

#include "platform/behaviour.hpp"

#include <string>

namespace qt {

class MainMenuManager final : public Behaviour {
    QT_COMPONENT(MainMenuManager)
    Ref<GameObject> go;      ///< exit confirmation panel
    Ref<GameObject> go2;     ///< about panel
    Ref<GameObject> go3;     ///< controls panel
    Ref<GameObject> go4;     ///< studio panel
    Ref<GameObject> go5;     ///< volume panel
    Ref<GameObject> fabt;    ///< hidden while the about panel shows
    Ref<GameObject> fcntrl;  ///< hidden while the controls panel shows
    Ref<GameObject> fzarvo;  ///< hidden while the studio panel shows
    Ref<GameObject> fzarvo1; ///< hidden while the studio panel shows

    void ExitPress();
    void NoPress();
    void ExitGame();
    void VOLPress();
    void ExitVOLPress();
    void AboutPress();
    void AboutBack();
    void ControlPress();
    void ControlBack();
    void ZarvoPress();
    void ZarvoBack();
    /// Opens the game file's page "photo" (http/https only; a missing page is logged).
    void InstaPress();
    /// Opens the game file's page "social", the same way.
    void FBPress();
    /// Loads the build index stored under "Save" when it is greater than 0.
    void ContinuePress();

    static void reflect(TypeBuilder<MainMenuManager>& t);

  private:
    void openPage(const std::string& key);
};

} // namespace qt
