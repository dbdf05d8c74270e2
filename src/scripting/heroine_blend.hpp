// Turning points of a cutscene walk that change the heroine's walk blend when she passes.
#pragma once

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"

#include <string>

namespace qt {

/// "Blend" 0.5 from the start; 1.0 once a collider tagged `tagName` has entered.
class mervaCutsceneAnim final : public Behaviour {
    QT_COMPONENT(mervaCutsceneAnim)
    Ref<Animator> anim;
    std::string tagName = "Player";

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<mervaCutsceneAnim>& t);
};

/// Entry of a collider tagged `tagName` sets "Blend" back to 0.5 (a walk).
class mervawalk final : public Behaviour {
    QT_COMPONENT(mervawalk)
    Ref<Animator> anim;
    std::string tagName = "Player";

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<mervawalk>& t);
};

} // namespace qt
