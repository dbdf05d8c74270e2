// Cutscene skip.
#include "flow/cutscene_skip.hpp"

namespace qt {

void SKIPPING::onBegin() {
    pauseMenu->setActive(false);
}

void SKIPPING::onTick() {
    callLater("PauseActive", pTime);
}

void SKIPPING::skipCutScene() {
    anim->setTrigger(animName);
    for (const auto& g : go) g->setActive(false);
    callLater("PauseActive", 1.0f);
    gameObject().setActive(false);
}

void SKIPPING::PauseActive() {
    pauseMenu->setActive(true);
}

void SKIPPING::reflect(TypeBuilder<SKIPPING>& t) {
    t.field("anim", &SKIPPING::anim)
        .field("animName", &SKIPPING::animName)
        .field("go", &SKIPPING::go)
        .field("pauseMenu", &SKIPPING::pauseMenu)
        .field("pTime", &SKIPPING::pTime)
        .action("skipCutScene", &SKIPPING::skipCutScene)
        .action("PauseActive", &SKIPPING::PauseActive);
}

} // namespace qt
