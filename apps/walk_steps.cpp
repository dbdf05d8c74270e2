// The arrangements tried are what the level's own pieces can give: a rotator's pivot turns about
// its own up (siderotate: its forward) by quarter turns, the manager's main pivot by any quarter
// turns (the arrow keys turn it about world y and x), its second pivot to where button blocks
// send it, and any other turning object (a condition's, a watcher's) by any quarter turn. Two
// blocks under the same pivot turn together; a pivot inside a turning pivot counts as the
// outer one's part.
#include "walk_steps.hpp"

#include "check_rules.hpp"

#include "mechanisms/rotar.hpp"
#include "mechanisms/siderotate.hpp"
#include "navigation/game_manager.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"

#include <cmath>
#include <map>
#include <set>

namespace qt::runner {

namespace {

// A step: a block's width across (0.75 to 1.25 in the horizontal plane), at most one block up or
// down. A diagonal of a flat grid (1.41 across) is no step.
bool oneStep(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    return across >= 0.75f && across <= 1.25f && std::fabs(d.y) <= 1.05f;
}

std::vector<Quat> quartersAbout(Vec3 axis) {
    std::vector<Quat> out;
    for (int k = 0; k < 4; ++k)
        out.push_back(
            exactRotation(glm::angleAxis(glm::radians(90.0f * float(k)), glm::normalize(axis))));
    return out;
}

// The turns each turning object can take, relative to how it stands now.
std::map<const Transform*, std::vector<Quat>> turnsOf(const Engine& e) {
    std::map<const Transform*, std::vector<Quat>> out;
    for (const Transform* t : check::turningObjects(e)) out[t] = check::quarterTurns();
    for (const rotar* r : e.findObjectsOfType<rotar>(true))
        for (const auto& p : r->piv)
            if (const GameObject* o = p.get())
                out[&o->transform()] = quartersAbout(o->transform().up());
    for (const siderotate* r : e.findObjectsOfType<siderotate>(true))
        for (const auto& p : r->piv)
            if (const GameObject* o = p.get())
                out[&o->transform()] = quartersAbout(o->transform().forward());
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true))
        if (gm->pivots.size() > 1)
            if (const Transform* second = gm->pivots[1].get()) {
                // Where a button block sends it (world Euler (0, 0, 90)), from where it stands.
                const Quat to = eulerToQuat(Vec3(0, 0, 90)) * glm::inverse(second->rotation());
                out[second] = {Quat(1, 0, 0, 0), exactRotation(to)};
            }
    return out;
}

Vec3 turned(Vec3 p, const Transform* pivot, const Quat& q) {
    if (!pivot) return p;
    const Vec3 c = pivot->position();
    return c + q * (p - c);
}

} // namespace

std::vector<std::pair<const Walkable*, const Walkable*>> stepPairs(const Engine& e) {
    const auto turns = turnsOf(e);
    std::set<const Transform*> turning;
    for (const auto& [t, q] : turns) turning.insert(t);
    static const std::vector<Quat> still{Quat(1, 0, 0, 0)};

    std::vector<const Walkable*> blocks;
    for (const Walkable* w : e.findObjectsOfType<Walkable>(true))
        if (!w->gameObject().id.empty()) blocks.push_back(w);

    std::vector<std::pair<const Walkable*, const Walkable*>> out;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t j = i + 1; j < blocks.size(); ++j) {
            const Walkable& a = *blocks[i];
            const Walkable& b = *blocks[j];
            const Vec3 pa = a.GetWalkPoint(), pb = b.GetWalkPoint();
            const Transform* ta = check::turningAncestor(&a.transform(), turning);
            const Transform* tb = check::turningAncestor(&b.transform(), turning);
            const auto& qa = ta ? turns.at(ta) : still;
            const auto& qb = tb && tb != ta ? turns.at(tb) : still;
            bool step = false;
            for (const Quat& x : qa) {
                for (const Quat& y : qb) {
                    const Vec3 a2 = turned(pa, ta, x);
                    const Vec3 b2 = tb == ta ? turned(pb, ta, x) : turned(pb, tb, y);
                    if (oneStep(a2, b2)) {
                        step = true;
                        break;
                    }
                }
                if (step) break;
            }
            if (step) out.emplace_back(&a, &b);
        }
    return out;
}

} // namespace qt::runner
