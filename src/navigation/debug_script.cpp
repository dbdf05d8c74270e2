// DebugScript's frame: every controller in turn decides the colliders (the last one found wins),
// then a press logs the object under the pointer.
#include "navigation/debug_script.hpp"

#include "navigation/player_controller.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"

namespace qt {

namespace {
std::vector<Ref<PlayerController>> allControllers(Engine& e) {
    std::vector<Ref<PlayerController>> out;
    for (PlayerController* c : e.findObjectsOfType<PlayerController>()) out.emplace_back(c);
    return out;
}
} // namespace

void DebugScript::onBegin() {
    pc = allControllers(engine());
}

void DebugScript::onTick() {
    pc = allControllers(engine());
    timeMoving = float(time().timeSinceLevelLoad);
    for (const Ref<PlayerController>& c : pc) {
        if (c->walking) {
            log("isWalking off touch");
            setCollidersEnabled(ml, false);
        } else {
            log("isNotWalking on touch");
            setCollidersEnabled(ml, true);
        }
    }
    if (!input().pointerDown()) return;
    Camera* cam = engine().mainCamera();
    if (!cam) throw ContentError("no main camera to cast the tap from");
    const Ray ray = cam->screenPointToRay(input().pointerPosition(), engine().screenSize());
    if (auto hit = engine().physics().raycast(ray.origin, ray.direction, kInfinity))
        log("cube" + hit->collider->gameObject().name);
}

void DebugScript::reflect(TypeBuilder<DebugScript>& t) {
    t.field("pc", &DebugScript::pc)
        .field("ml", &DebugScript::ml)
        .field("timeMoving", &DebugScript::timeMoving);
}

} // namespace qt
