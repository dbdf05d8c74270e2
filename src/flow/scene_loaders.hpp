// The small behaviours that exist to load scenes: next scene, a fixed or given index, the
// first-run switch, the reload volume and the logo's hand-off to its animation.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

namespace qt {

/// Loads the active build index + 1.
class goNext final : public Behaviour {
    QT_COMPONENT(goNext)
    void NextScene();
    static void reflect(TypeBuilder<goNext>& t);
};

/// Loads the active build index + 1 (a second name for the same action, kept for the scenes).
class levelchanger final : public Behaviour {
    QT_COMPONENT(levelchanger)
    void nextl();
    static void reflect(TypeBuilder<levelchanger>& t);
};

/// Loads a build index: the designer-set `sceneNumber`, or the argument bound to the button.
class gotoMain final : public Behaviour {
    QT_COMPONENT(gotoMain)
    int sceneNumber = 0;
    void sceneSwoosh();
    void sceneToGo(int sceneNumberr);
    static void reflect(TypeBuilder<gotoMain>& t);
};

/// A start button that goes to `scenenum` until anything is saved, and to `sceneReal` (the main
/// menu by default) from the first frame after a save exists. One-way within the scene's life.
class SceneSwap final : public Behaviour {
    QT_COMPONENT(SceneSwap)
    int scenenum = 0;
    int sceneReal = 1;
    void onTick() override;
    void NextScene();
    static void reflect(TypeBuilder<SceneSwap>& t);
};

/// Reloads the active scene when the character enters the volume.
class RestartLevelOnTrigger final : public Behaviour {
    QT_COMPONENT(RestartLevelOnTrigger)
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<RestartLevelOnTrigger>& t);
};

/// Fires "Next" on the logo's animator; the animation's own event then calls a loading action.
class logo final : public Behaviour {
    QT_COMPONENT(logo)
    Ref<Animator> anim;
    void NextScene();
    static void reflect(TypeBuilder<logo>& t);
};

} // namespace qt
