// The settings panel's two controls: master volume into the mixer's "volume" parameter and the
// graphics quality level. Both values go to the platform unchanged and neither is stored, so each
// launch starts from the project's own mixer and quality settings.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class SettingsMenu final : public Behaviour {
    QT_COMPONENT(SettingsMenu)
    Ref<AudioMixer> am;
    /// The control's value as is: its range must already be in the parameter's unit.
    void SetVolume(float volume);
    /// An index into the platform's quality list, handed over unchecked.
    void SetQuality(int qualityIndex);
    static void reflect(TypeBuilder<SettingsMenu>& t);
};

} // namespace qt
