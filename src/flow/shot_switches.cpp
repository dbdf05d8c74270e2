// Camera cuts inside a scene, in the order the content expects.
#include "flow/shot_switches.hpp"

#include "platform/engine.hpp"

namespace qt {

void switchscem::sceneSwap() {
    engine().destroy(*actress);
    cam1->setActive(false);
    cam2->setActive(true);
    cam3->setActive(true);
}

void switchscem::reflect(TypeBuilder<switchscem>& t) {
    t.field("actress", &switchscem::actress)
        .field("cam1", &switchscem::cam1)
        .field("cam2", &switchscem::cam2)
        .field("cam3", &switchscem::cam3)
        .action("sceneSwap", &switchscem::sceneSwap);
}

void switchGameObject::sceneSwap() {
    cam1->setActive(false);
    cam2->setActive(true);
    aud1->stop();
    aud2->play();
}

void switchGameObject::reflect(TypeBuilder<switchGameObject>& t) {
    t.field("cam1", &switchGameObject::cam1)
        .field("cam2", &switchGameObject::cam2)
        .field("aud1", &switchGameObject::aud1)
        .field("aud2", &switchGameObject::aud2)
        .action("sceneSwap", &switchGameObject::sceneSwap);
}

} // namespace qt
