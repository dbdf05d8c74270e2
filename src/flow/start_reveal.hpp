// Start screens: objects hidden until the player starts, and an intro sound.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

/// Reveals `go` on start (hidden at begin) and plays or stops an intro sound.
class enableStart final : public Behaviour {
    QT_COMPONENT(enableStart)
    std::vector<Ref<GameObject>> go;
    Ref<AudioSource> aud;
    void onBegin() override;
    void startgame();
    void PlayIntro();
    void StopPlay();
    static void reflect(TypeBuilder<enableStart>& t);
};

/// Reveals `go` on "tap to start".
class tap final : public Behaviour {
    QT_COMPONENT(tap)
    std::vector<Ref<GameObject>> go;
    void taptostart();
    static void reflect(TypeBuilder<tap>& t);
};

} // namespace qt
