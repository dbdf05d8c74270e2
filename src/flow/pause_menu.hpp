// The pause button and pause menu of a level. The logic only ever sets the time scale to 1:
// opening the menu leaves the level running behind it, and the pause button is made
// non-interactable while the menu is open so it cannot be opened twice.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/ui.hpp"

namespace qt {

class pause final : public Behaviour {
    QT_COMPONENT(pause)
    Ref<Button> b1;      ///< the pause button
    Ref<GameObject> go1; ///< the pause menu panel

    /// Pause button usable, menu hidden, time scale 1 (a load does not reset the time scale).
    void onBegin() override;
    void PausePress();
    void backPress();
    void RestartPress();
    void loadCscene();
    void loadPrevCscene();
    void MainMenu();
    void LoadMscene();

    static void reflect(TypeBuilder<pause>& t);
};

} // namespace qt
