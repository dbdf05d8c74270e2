// The turns are put back before the heroine: a block on a pivot has its walk point where the
// pivot now holds it.
#include "reload_keep.hpp"

#include "check_rules.hpp"

#include "navigation/player_controller.hpp"
#include "navigation/player_position.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"

#include <algorithm>
#include <cmath>

namespace qt::runner {

namespace {

// A rotation caught while a pivot settles, or mid-turn, is taken to the quarter turn it nears.
Quat nearestQuarterTurn(const Quat& q) {
    Vec3 e = quatToEuler(q);
    for (int i = 0; i < 3; ++i) e[i] = 90.0f * std::round(e[i] / 90.0f);
    return exactRotation(eulerToQuat(e));
}

} // namespace

PlayState keepPlay(const Engine& e) {
    PlayState s;
    if (const PlayerController* pc = e.findObjectOfType<PlayerController>())
        if (const Transform* block = pc->currentCube.get()) s.block = block->gameObject().id;
    for (const Transform* t : check::turningObjects(e))
        if (!t->gameObject().id.empty())
            s.turns.emplace_back(t->gameObject().id, t->localRotation());
    return s;
}

void restorePlay(Engine& e, const PlayState& s) {
    const std::vector<const Transform*> turning = check::turningObjects(e);
    for (const auto& [id, rotation] : s.turns) {
        GameObject* o = e.findById(id);
        if (o && std::find(turning.begin(), turning.end(), &o->transform()) != turning.end())
            o->transform().setLocalRotation(nearestQuarterTurn(rotation));
    }
    PlayerController* pc = e.findObjectOfType<PlayerController>();
    GameObject* o = s.block.empty() ? nullptr : e.findById(s.block);
    Walkable* block = o ? o->getComponent<Walkable>() : nullptr;
    if (!pc || !block) return;
    Transform& heroine = pc->transform();
    heroine.setPosition(block->GetWalkPoint());
    pc->currentCube = Ref<Transform>(&block->transform());
    // Her probe: the playerposition among her children.
    for (playerposition* p : e.findObjectsOfType<playerposition>())
        if (p->transform().parent() == &heroine)
            p->standPoint = Ref<Transform>(&block->transform());
}

} // namespace qt::runner
