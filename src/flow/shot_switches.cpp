// Camera cuts inside a scene, in the order the content expects.
#include "flow/shot_switches.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Cuts between objects already in the scene, through actions that content calls by name. Each
// action turns cam1 off before its replacement goes on, so the two are not switched on together in
// between. Neither type records that it has run or offers an action that cuts back.
void switchscem::sceneSwap() {
    engine().destroy(*actress);
    cam1->setActive(false);
    cam2->setActive(true);
    cam3->setActive(true);
}

QT_TYPE_INFO(switchscem)

void switchscem::reflect(TypeBuilder<switchscem>& t) {
    t.field(QT_FIELD(actress))
        .field(QT_FIELD(cam1))
        .field(QT_FIELD(cam2))
        .field(QT_FIELD(cam3))
        .action("sceneSwap", &switchscem::sceneSwap);
}

void switchGameObject::sceneSwap() {
    cam1->setActive(false);
    cam2->setActive(true);
    // The old sound is stopped before the new one is started, so the two do not overlap at the
    // cut.
    aud1->stop();
    aud2->play();
}

QT_TYPE_INFO(switchGameObject)

void switchGameObject::reflect(TypeBuilder<switchGameObject>& t) {
    t.field(QT_FIELD(cam1))
        .field(QT_FIELD(cam2))
        .field(QT_FIELD(aud1))
        .field(QT_FIELD(aud2))
        .action("sceneSwap", &switchGameObject::sceneSwap);
}

} // namespace qt
