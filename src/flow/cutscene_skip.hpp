// Cutscene skip and the pause interface that follows a cutscene.
//
// onTick asks for PauseActive `pTime` seconds later on every frame, so the pause interface shows
// pTime seconds after the scene's first frame and is re-shown once per frame after that; a skip
// shows it one second later. That scheduled call outlives the skip's own deactivation of this
// object (scheduled calls run whatever the active flag says).
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>
#include <vector>

namespace qt {

class SKIPPING final : public Behaviour {
    QT_COMPONENT(SKIPPING)
    Ref<Animator> anim;              ///< plays the cutscene
    std::string animName;            ///< trigger fired on a skip
    std::vector<Ref<GameObject>> go; ///< hidden on a skip
    Ref<GameObject> pauseMenu;       ///< hidden until the cutscene is over or skipped
    float pTime = 0;                 ///< seconds before the pause interface shows

    void onBegin() override;
    void onTick() override;
    void skipCutScene();
    void PauseActive();

    static void reflect(TypeBuilder<SKIPPING>& t);
};

} // namespace qt
