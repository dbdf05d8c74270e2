// Camera cuts inside a scene, in the order the content expects.
#include "flow/shot_switches.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Cuts from one shot to another by changing the active flags of scene objects. Each of the two
// types performs its whole cut in a single sceneSwap action, one also destroying an object and the
// other also changing the sound. Both cuts go one way, since neither type has an action that
// restores the earlier shot.
void switchscem::sceneSwap() {
    // Dereferences actress, so the reference must be set when the action runs.
    engine().destroy(*actress);
    cam1->setActive(false);
    cam2->setActive(true);
    cam3->setActive(true);
}

QT_TYPE_INFO(switchscem)

void switchscem::reflect(TypeBuilder<switchscem>& t) {
    t.doc("Changes shot: removes an actor and switches cameras (its action)");
    t.field(QT_FIELD(actress))
        .doc("Object destroyed")
        .field(QT_FIELD(cam1))
        .doc("Camera object switched off")
        .field(QT_FIELD(cam2))
        .doc("Camera object switched on")
        .field(QT_FIELD(cam3))
        .doc("Another object switched on")
        .action("sceneSwap", &switchscem::sceneSwap);
}

void switchGameObject::sceneSwap() {
    cam1->setActive(false);
    cam2->setActive(true);
    // The old sound is stopped before the new one starts, so this cut does not ask for both at
    // once.
    aud1->stop();
    aud2->play();
}

QT_TYPE_INFO(switchGameObject)

void switchGameObject::reflect(TypeBuilder<switchGameObject>& t) {
    t.doc("Changes shot and music (its action)");
    t.field(QT_FIELD(cam1))
        .doc("Object switched off")
        .field(QT_FIELD(cam2))
        .doc("Object switched on")
        .field(QT_FIELD(aud1))
        .doc("Sound stopped")
        .field(QT_FIELD(aud2))
        .doc("Sound played")
        .action("sceneSwap", &switchGameObject::sceneSwap);
}

} // namespace qt
