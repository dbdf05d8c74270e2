// Playing a route as one tween sequence, ending a walk, and the heroine's short probe ray with
// its animation blend.
#include "navigation/game_manager.hpp"
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"

namespace qt {

namespace {
Walkable& walkableOf(Transform& block) {
    auto* w = block.gameObject().getComponent<Walkable>();
    if (!w) throw ContentError("route block \"" + block.gameObject().name + "\" has no Walkable");
    return *w;
}
} // namespace

void PlayerController::FollowPath() {
    Sequence& s = engine().tweens().sequence();
    setWalking(true, *this);
    // From the last entry down to index 1: index 0 repeats the tapped block and is never walked.
    for (int i = int(finalPath.size()) - 1; i >= 1; --i) {
        Transform& b = *finalPath[std::size_t(i)];
        const Walkable& w = walkableOf(b);
        // The walk point is fixed now: a block that moves during the walk does not steer her.
        s.append(moveTo(transform(), w.GetWalkPoint(), w.isStair ? 0.375f : 0.25f)
                     .setEase(Ease::Linear));
        if (!w.dontRotate) s.join(lookAtY(transform(), b.position(), 0.1f));
    }
    if (walkableOf(*clickedCube).isButton)
        s.appendCallback(*this, [this] { GameManager::latest(engine())->RotateRightPivot(); });
    s.appendCallback(*this, [this] { Clear(); });
}

void PlayerController::Clear() {
    for (const Ref<Transform>& r : finalPath)
        if (Transform* t = r.get())
            if (auto* w = t->gameObject().getComponent<Walkable>()) w->previousBlock.reset();
    finalPath.clear();
    setWalking(false, *this);
}

void PlayerController::setWalking(bool on, const Component& writer) {
    walking = on;
    walkingWriter_ = writer.typeName();
}

std::string PlayerController::debugNote() const {
    if (walkingWriter_.empty()) return {};
    return std::string(walking ? "walking (" : "standing (") + std::string(walkingWriter_) + ")";
}

void PlayerController::RayCastDown() {
    const Vec3 down = -transform().up();
    auto hit = engine().physics().raycast(transform().child(0).position(), down, 5.0f);
    if (!hit) return;
    Transform& block = hit->collider->gameObject().transform();
    const Walkable* w = block.gameObject().getComponent<Walkable>();
    if (!w) return;
    currentCube = &block; // the next frame copies standPoint over it again
    engine().debugDraw().ray(transform().position(), down * hit->distance, Color(1, 0, 0, 1));
    engine().tweens().play(floatTo(*this, GetBlend(), w->isStair ? blend : 0.0f, 0.1f,
                                   [this](float v) { SetBlend(v); }));
}

namespace {
Animator& animatorOf(GameObject& o) {
    auto* a = o.getComponentInChildren<Animator>();
    if (!a) throw ContentError("\"" + o.name + "\" has no Animator for \"Blend\"");
    return *a;
}
} // namespace

float PlayerController::GetBlend() {
    return animatorOf(gameObject()).getFloat("Blend");
}

void PlayerController::SetBlend(float x) {
    animatorOf(gameObject()).setFloat("Blend", x);
}

} // namespace qt
