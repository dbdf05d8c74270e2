// Cutscene skip.
#include "flow/cutscene_skip.hpp"

#include "platform/reflect.hpp"

namespace qt {

// Hides the pause interface at begin and brings it back through delayed calls of PauseActive,
// which both onTick and skipCutScene ask for by name. A skip also fires the animator's trigger,
// deactivates the listed objects and finally deactivates this object.
void SKIPPING::onBegin() {
    pauseMenu->setActive(false);
}

void SKIPPING::onTick() {
    callLater("PauseActive", pTime);
}

void SKIPPING::skipCutScene() {
    anim->setTrigger(animName);
    for (const auto& g : go) g->setActive(false);
    // With pTime 5, a skip 2 seconds in shows the interface at second 3 instead of second 5.
    callLater("PauseActive", 1.0f);
    gameObject().setActive(false);
}

void SKIPPING::PauseActive() {
    pauseMenu->setActive(true);
}

QT_TYPE_INFO(SKIPPING)

void SKIPPING::reflect(TypeBuilder<SKIPPING>& t) {
    t.doc("Lets a cutscene be skipped and shows the pause menu after it");
    t.field(QT_FIELD(anim))
        .doc("The animator that plays the cutscene")
        .field(QT_FIELD(animName))
        .doc("Trigger fired on a skip")
        .field(QT_FIELD(go))
        .doc("Objects hidden on a skip")
        .field(QT_FIELD(pauseMenu))
        .doc("The pause UI, hidden until the cutscene ends or is skipped")
        .field(QT_FIELD(pTime))
        .doc("Seconds before the pause UI shows")
        .action("skipCutScene", &SKIPPING::skipCutScene)
        .action("PauseActive", &SKIPPING::PauseActive);
}

} // namespace qt
