// DebugScript's frame: every controller in turn decides the colliders (the last one found wins),
// then a press logs the object under the pointer.
#include "navigation/debug_script.hpp"

#include "navigation/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"

namespace qt {

// Keeps no record of the last state, so it logs and sets again on each call, even when walking has
// not changed.
void gateTouch(Engine& engine, bool walking, const std::vector<Ref<Collider>>& ml) {
    engine.log().write(walking ? "isWalking off touch" : "isNotWalking on touch");
    setCollidersEnabled(ml, !walking);
}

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
    // Searched again each frame, so the loop below reads the controllers found now, not those from
    // onBegin.
    pc = allControllers(engine());
    timeMoving = float(time().timeSinceLevelLoad);
    // With walking flags true, then false, ml goes off and back on. With no controllers it keeps
    // its state.
    for (const Ref<PlayerController>& c : pc) gateTouch(engine(), c->walking, ml);
    if (!input().pointerDown()) return;
    // The name follows without a space, so a hit on Door logs cubeDoor; a press without a hit logs
    // nothing.
    if (const auto hit = tapHit(engine())) log("cube" + hit->collider->gameObject().name);
}

QT_TYPE_INFO(DebugScript)

void DebugScript::reflect(TypeBuilder<DebugScript>& t) {
    t.doc("Switches colliders off while the heroine walks and logs what a tap hits");
    t.field(QT_FIELD(pc))
        .doc("Every heroine of the scene (found every frame)")
        .field(QT_FIELD(ml))
        .doc("Colliders off while one of them walks")
        .field(QT_FIELD(timeMoving))
        .doc("Seconds since the level loaded; nothing reads it");
}

} // namespace qt
