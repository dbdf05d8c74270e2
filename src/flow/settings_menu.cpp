// Settings panel actions.
#include "flow/settings_menu.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

void SettingsMenu::SetVolume(float volume) {
    // Whether the mixer has the parameter is its own business: the result is ignored.
    (void)am->setFloat("volume", volume);
}

void SettingsMenu::SetQuality(int qualityIndex) {
    engine().app().setQualityLevel(qualityIndex);
}

QT_TYPE_INFO(SettingsMenu)

void SettingsMenu::reflect(TypeBuilder<SettingsMenu>& t) {
    t.doc("The settings panel's volume and quality controls (its actions)");
    t.field(QT_FIELD(am))
        .doc("The mixer whose \"volume\" it sets")
        .action("SetVolume", &SettingsMenu::SetVolume)
        .action("SetQuality", &SettingsMenu::SetQuality);
}

} // namespace qt
