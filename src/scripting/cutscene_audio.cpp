// Cutscene sound hooks.
#include "scripting/cutscene_audio.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Starts and stops cutscene sounds: CamScript's methods are reached through the action names bound
// in its reflect, while cutAndPlay reacts to an overlap.
void CamScript::camStart() {
    aud->play();
}

void CamScript::camFinish() {
    can->setActive(true);
}

QT_TYPE_INFO(CamScript)

void CamScript::reflect(TypeBuilder<CamScript>& t) {
    t.field(QT_FIELD(aud))
        .field(QT_FIELD(can))
        .action("camStart", &CamScript::camStart)
        .action("camFinish", &CamScript::camFinish);
}

void cutAndPlay::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // No earlier entry is remembered, so a second one stops and starts again.
    aud1->stop();
    aud2->play();
}

QT_TYPE_INFO(cutAndPlay)

void cutAndPlay::reflect(TypeBuilder<cutAndPlay>& t) {
    t.field(QT_FIELD(aud1)).field(QT_FIELD(aud2));
}

} // namespace qt
