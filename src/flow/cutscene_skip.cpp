// Cutscene skip.
#include "flow/cutscene_skip.hpp"

#include "platform/reflect.hpp"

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

QT_TYPE_INFO(SKIPPING)

void SKIPPING::reflect(TypeBuilder<SKIPPING>& t) {
    t.field(QT_FIELD(anim))
        .field(QT_FIELD(animName))
        .field(QT_FIELD(go))
        .field(QT_FIELD(pauseMenu))
        .field(QT_FIELD(pTime))
        .action("skipCutScene", &SKIPPING::skipCutScene)
        .action("PauseActive", &SKIPPING::PauseActive);
}

} // namespace qt
