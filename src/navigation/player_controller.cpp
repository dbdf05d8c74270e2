// The heroine's per-frame hook: standing block, rotator gating, moving ground, then taps.
#include "navigation/player_controller.hpp"

#include "mechanisms/rotar.hpp"
#include "navigation/player_position.hpp"
#include "navigation/walkable.hpp"
#include "platform/debug_draw.hpp"
#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"
#include "platform/render.hpp"

namespace qt {

void PlayerController::onSpawn() {
    rot = engine().findObjectOfType<rotar>();
}

void PlayerController::onBegin() {
    pp = transform().child(0).gameObject().getComponent<playerposition>();
}

void PlayerController::onTick() {
    // 1. The block under the heroine, as the block triggers last recorded it.
    currentCube = pp->standPoint;
    // 2. The drag rotator rests while she walks.
    if (rotar* r = rot.get()) r->enabled = !walking;
    // 3. Ride along with moving ground; anywhere else she is a root object.
    Transform* cube = currentCube.get();
    const Walkable* under = cube ? cube->gameObject().getComponent<Walkable>() : nullptr;
    if (!under) return; // nothing recorded yet: no re-parenting and no taps
    Transform* wanted = under->movingGround ? cube->parent() : nullptr;
    // Re-parenting onto the parent she already has would only round her placement again.
    if (transform().parent() != wanted) transform().setParent(wanted, true);
    // 4. Taps.
    if (input().pointerDown() && !walking) handleTap();
}

void PlayerController::handleTap() {
    const auto hit = tapHit(engine());
    if (!hit) return;
    Transform& tapped = hit->collider->gameObject().transform();
    Walkable* target = tapped.gameObject().getComponent<Walkable>();
    if (!target) return;

    clickedCube = &tapped;
    engine().tweens().kill(transform());
    finalPath.clear();
    if (!FindPath()) return; // the standing block has no way out: the tap ends here

    blend = transform().position().y - tapped.position().y > 0 ? -1.0f : 1.0f;

    Transform& ind = *indicator;
    ind.setPosition(target->GetWalkPoint());
    Sequence& s = engine().tweens().sequence();
    s.appendCallback(*this, [this] {
        Transform* i = indicator.get();
        if (!i) return;
        if (auto* fx = i->gameObject().getComponentInChildren<ParticleSystem>()) fx->play();
    });
    auto* look = ind.gameObject().getComponent<MeshRenderer>();
    if (!look)
        throw ContentError("the tap indicator \"" + ind.gameObject().name +
                           "\" has no MeshRenderer");
    s.append(colorTo(*look, Color(1, 1, 1, 1), 0.1f));
    s.appendInterval(0.2f);
    s.append(colorTo(*look, Color(0, 0, 0, 1), 0.3f));
    s.append(colorTo(*look, Color(0, 0, 0, 0), 0.3f));
}

void PlayerController::onDebugDraw(DebugDraw& draw) {
    if (transform().childCount() == 0) return;
    draw.ray(transform().child(0).position(), -transform().up(), Color(0, 0, 1, 1));
}

QT_TYPE_INFO(PlayerController)

void PlayerController::reflect(TypeBuilder<PlayerController>& t) {
    t.doc("The heroine: taps a block, finds a route over active connections and walks it");
    t.field(QT_FIELD(walking))
        .doc("Set while she follows a route; taps, keys and the rotator wait")
        .field(QT_FIELD(rot))
        .doc("The rotator held still while she walks (found at start when empty)")
        .field(QT_FIELD(pp))
        .doc("Her probe (found on her first child)")
        .field(QT_FIELD(currentCube))
        .doc("The block she stands on, copied from the probe every frame")
        .field(QT_FIELD(clickedCube))
        .doc("The block of the last accepted tap")
        .field(QT_FIELD(indicator))
        .doc("The marker that flashes on a tapped block")
        .field(QT_FIELD(finalPath))
        .doc("The route of the last search, tapped block first")
        .field(QT_FIELD(blend))
        .doc("-1 when the last tapped block lay lower than her, else +1")
        .action("Clear", &PlayerController::Clear)
        .action("RayCastDown", &PlayerController::RayCastDown)
        .action("SetBlend", &PlayerController::SetBlend);
}

} // namespace qt
