// Cutscene sound hooks.
#include "scripting/cutscene_audio.hpp"

#include "platform/tags.hpp"

namespace qt {

void CamScript::camStart() {
    aud->play();
}

void CamScript::camFinish() {
    can->setActive(true);
}

void CamScript::reflect(TypeBuilder<CamScript>& t) {
    t.field("aud", &CamScript::aud)
        .field("can", &CamScript::can)
        .action("camStart", &CamScript::camStart)
        .action("camFinish", &CamScript::camFinish);
}

void cutAndPlay::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    aud1->stop();
    aud2->play();
}

void cutAndPlay::reflect(TypeBuilder<cutAndPlay>& t) {
    t.field("aud1", &cutAndPlay::aud1).field("aud2", &cutAndPlay::aud2);
}

} // namespace qt
