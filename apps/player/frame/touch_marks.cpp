// The tap marker and the drag rings, as the running scene calls for them.
#include "player/frame/touch_marks.hpp"

#include "mechanisms/rotar.hpp"
#include "mechanisms/siderotate.hpp"
#include "mechanisms/slider_handle.hpp"
#include "navigation/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {

// How long the rings take to come and to go (seconds).
constexpr float kRingFade = 0.15f;
// Half a block: what a ring keeps clear of the meshes it goes round.
constexpr float kRingRoom = 0.55f;
// The marker sits this far over the block's top, out of its depth.
constexpr float kLift = 0.02f;

// The farthest a mesh under `part` reaches from its position across `axis`, plus some room.
float reachAround(const Transform& part, Vec3 axis) {
    const Vec3 at = part.position();
    float far = 0;
    std::vector<const Transform*> stack{&part};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().getComponent<MeshRenderer>()) {
            const Vec3 d = t->position() - at;
            far = std::max(far, glm::length(d - axis * glm::dot(d, axis)));
        }
        for (const Transform* c : t->children())
            if (c->gameObject().activeSelf()) stack.push_back(c);
    }
    return far + kRingRoom;
}

} // namespace

std::vector<const Transform*> tapMarkerObjects(const Engine& e) {
    std::vector<const Transform*> out;
    for (PlayerController* pc : e.findObjectsOfType<PlayerController>(true))
        if (const Transform* m = pc->indicator.get()) out.push_back(m);
    return out;
}

void TouchMarks::update(Engine& e, float dt, bool held) {
    const bool hadAny = !taps_.empty() || !rings_.empty();
    taps_.clear();
    rings_.clear();

    for (PlayerController* pc : e.findObjectsOfType<PlayerController>()) {
        Transform* m = pc->indicator.get();
        if (!m) continue;
        const auto* look = m->gameObject().getComponent<MeshRenderer>();
        const auto* fx = m->gameObject().getComponentInChildren<ParticleSystem>(true);
        Seen& s = seen_[pc->handle()];
        const Color c = look ? look->material.color : Color(0, 0, 0, 0);
        // A new flash: its burst played, or (a marker without one) its colour leaving nothing.
        const bool started = fx ? fx->playCount() > s.plays : c.a > s.alpha && s.alpha < 0.05f;
        if (fx) s.plays = fx->playCount();
        s.alpha = c.a;
        // An accepted tap that found a way has set her walking by now; a tap on her own block
        // is a walk of no steps, over at once.
        if (started) s.unreachable = !pc->walking && pc->clickedCube.get() != pc->currentCube.get();
        const float glow =
            std::clamp((0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b) * c.a, 0.0f, 1.0f);
        if (!look || !look->enabled || !m->gameObject().activeInHierarchy() || glow < 0.004f)
            continue;
        const Vec3 scale = m->localScale();
        taps_.push_back({m->position() + Vec3(0, kLift, 0),
                         0.5f * std::max({std::abs(scale.x), std::abs(scale.z), 0.2f}), glow,
                         s.unreachable});
    }

    // What can be dragged is looked for once a press, not every frame it is held (a slider
    // handle is found among all the scene's components); its place is read every frame.
    if (held && held_ <= 0) findDraggable(e);
    held_ = std::clamp(held_ + (held ? dt : -dt) / kRingFade, 0.0f, 1.0f);
    if (held_ <= 0) draggable_.clear();
    for (const Draggable& d : draggable_) {
        const Behaviour* owner = d.owner.get();
        const GameObject* part = d.part.get();
        // A rotator resting while she walks turns nothing: no ring says it would.
        if (!owner || !owner->enabled || !part || !part->activeInHierarchy()) continue;
        const Transform& t = part->transform();
        const Vec3 axis = d.slides    ? Vec3(0)
                          : d.aboutUp ? glm::normalize(t.up())
                                      : glm::normalize(t.forward());
        rings_.push_back({t.position(), axis, d.radius, held_, d.slides});
    }
    changed_ = hadAny || !taps_.empty() || !rings_.empty();
}

void TouchMarks::findDraggable(Engine& e) {
    draggable_.clear();
    auto turning = [&](Behaviour& owner, const std::vector<Ref<GameObject>>& pivots, bool aboutUp) {
        for (const Ref<GameObject>& p : pivots)
            if (GameObject* o = p.get()) {
                const Transform& t = o->transform();
                const Vec3 axis = glm::normalize(aboutUp ? t.up() : t.forward());
                draggable_.push_back({Ref<Behaviour>(&owner), Ref<GameObject>(o),
                                      reachAround(t, axis), aboutUp, false});
            }
    };
    for (rotar* r : e.findObjectsOfType<rotar>()) turning(*r, r->piv, true);
    for (siderotate* r : e.findObjectsOfType<siderotate>()) turning(*r, r->piv, false);
    for (SliderHandle* h : e.findObjectsOfType<SliderHandle>())
        draggable_.push_back(
            {Ref<Behaviour>(h), Ref<GameObject>(&h->gameObject()), kRingRoom, false, true});
}

void TouchMarks::clear() {
    draggable_.clear();
    seen_.clear();
    taps_.clear();
    rings_.clear();
    held_ = 0;
    changed_ = true;
}

} // namespace qt::player
