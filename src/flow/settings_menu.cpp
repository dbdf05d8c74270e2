// Settings panel actions.
#include "flow/settings_menu.hpp"

#include "platform/engine.hpp"

namespace qt {

void SettingsMenu::SetVolume(float volume) {
    // Whether the mixer has the parameter is its own business: the result is ignored.
    (void)am->setFloat("volume", volume);
}

void SettingsMenu::SetQuality(int qualityIndex) {
    engine().app().setQualityLevel(qualityIndex);
}

void SettingsMenu::reflect(TypeBuilder<SettingsMenu>& t) {
    t.field("am", &SettingsMenu::am)
        .action("SetVolume", &SettingsMenu::SetVolume)
        .action("SetQuality", &SettingsMenu::SetQuality);
}

} // namespace qt
