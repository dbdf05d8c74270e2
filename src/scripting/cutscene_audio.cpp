// Cutscene sound hooks.
#include "scripting/cutscene_audio.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Called by its registered action name, so renaming it in reflect breaks the clips that refer to
// it.
void CamScript::camStart() {
    aud->play();
}

// Nothing here hides `can` beforehand; it has to start inactive in the scene for this to show.
void CamScript::camFinish() {
    can->setActive(true);
}

QT_TYPE_INFO(CamScript)

void CamScript::reflect(TypeBuilder<CamScript>& t) {
    t.doc("Actions for a camera animation: play a sound, show an object");
    t.field(QT_FIELD(aud))
        .doc("Sound played by camStart")
        .field(QT_FIELD(can))
        .doc("Object shown by camFinish")
        .action("camStart", &CamScript::camStart)
        .action("camFinish", &CamScript::camFinish);
}

void cutAndPlay::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // Stop comes before play, so if both fields name the same source it ends up playing rather
    // than silent.
    aud1->stop();
    aud2->play();
}

QT_TYPE_INFO(cutAndPlay)

void cutAndPlay::reflect(TypeBuilder<cutAndPlay>& t) {
    t.doc("Swaps the music when the heroine enters");
    t.field(QT_FIELD(aud1)).doc("Sound stopped").field(QT_FIELD(aud2)).doc("Sound played");
}

} // namespace qt
