// A clock of random ambience: the first source when the scene begins, then a source drawn from the
// engine's shared generator each time the level time reaches `playADD`, `ADDplay` seconds apart.
// At most one draw per frame, so a long frame that skips intervals catches up one frame at a time.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

/// Precondition: `aud` holds at least one source (an empty list is a content error).
class playRandomSound final : public Behaviour {
    QT_COMPONENT(playRandomSound)
    std::vector<Ref<AudioSource>> aud;
    int playNUM = 0;  ///< index drawn last
    int playADD = 30; ///< level seconds at which the next draw plays
    int ADDplay = 30; ///< seconds between draws

    void onBegin() override;
    void onTick() override;
    void randomPlay();

    static void reflect(TypeBuilder<playRandomSound>& t);
};

} // namespace qt
