// Rules: the walk graph. A connection is one record in one block's list, so a link typed one way
// only, or to a block the structure never brings beside this one, is accepted without a word;
// a path condition's index outside its block's list fails every frame; a condition's angles that
// no Euler read-out gives (−90 for 270) never hold, so its connections never open.
#include "check_rules.hpp"

#include "mechanisms/rotar.hpp"
#include "mechanisms/rotation_watchers.hpp"
#include "mechanisms/siderotate.hpp"
#include "mechanisms/slider_handle.hpp"
#include "navigation/game_manager.hpp"
#include "navigation/path_condition.hpp"
#include "navigation/walkable.hpp"
#include "navigation/walkable_toggles.hpp"
#include "platform/animation_controller.hpp"
#include "platform/physics.hpp"
#include "platform/reflect.hpp"
#include "scripting/path_gates.hpp"

#include <cmath>
#include <cstdio>
#include <set>

namespace qt::check {

namespace {

/// How far apart two walk points may be and still be one step: a block's width along a row, or
/// a stair's diagonal step up or down (one across, one up), with rounding to spare.
constexpr float kStep = 1.5f;

// Findings and their advice name objects this way: by id where there is one, as in @b1, because a
// scene file can point at it like that, and otherwise by the name in quotes.
std::string idOf(const GameObject& o) {
    return o.id.empty() ? "\"" + o.name + "\"" : "@" + o.id;
}

// Rounds to two decimals for messages only; the comparisons in this file use the unrounded
// numbers.
std::string fixed2(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return b;
}

// ---- indices into possiblePaths ----------------------------------------------------------------

void checkIndex(const Component& owner, const std::string& label, const Walkable* block, int index,
                Findings& out) {
    if (!block) return; // an empty reference ends the hook with its own message
    // The size becomes an int so that a negative index is compared as a signed number and
    // reported, instead of wrapping to a huge unsigned one.
    const int n = int(block->possiblePaths.size());
    // With 3 connections the indices 0, 1 and 2 pass. With none no index passes, and the advice
    // below switches to adding connections, since a range ending at n - 1 would read "from 0 to
    // -1".
    if (index >= 0 && index < n) return;
    out.add(owner.gameObject(), Severity::Error, "path-index-outside",
            label + " names connection " + std::to_string(index) + " of " +
                idOf(block->gameObject()) + ", which has " + std::to_string(n) +
                (n == 1 ? " connection" : " connections") + ", so it fails every frame",
            n == 0 ? "give " + idOf(block->gameObject()) + " its connections in possiblePaths"
                   : "use an index from 0 to " + std::to_string(n - 1));
}

// Goes through the component fields that hold a number into some block's possiblePaths and hands
// each to checkIndex, with a label that says where it is written. A component that gains such a
// field needs its own loop here, or its bad indices pass unreported.
void checkIndices(const Engine& e, Findings& out) {
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true))
        for (std::size_t i = 0; i < gm->pathConditions.size(); ++i)
            for (std::size_t j = 0; j < gm->pathConditions[i].paths.size(); ++j) {
                // Both loop counters go into the label, because one manager can hold many
                // conditions with several paths each; the label then reads like
                // pathConditions[2].paths[0].
                const SinglePath& p = gm->pathConditions[i].paths[j];
                checkIndex(*gm,
                           "GameManager.pathConditions[" + std::to_string(i) + "].paths[" +
                               std::to_string(j) + "]",
                           p.block.get(), p.index, out);
            }
    for (const checkRotation* c : e.findObjectsOfType<checkRotation>(true)) {
        checkIndex(*c, "checkRotation.w1", c->walk1.get(), c->w1, out);
        checkIndex(*c, "checkRotation.w2", c->walk2.get(), c->w2, out);
    }
    for (const Walk1* c : e.findObjectsOfType<Walk1>(true)) {
        checkIndex(*c, "Walk1.w1", c->walk1.get(), c->w1, out);
        checkIndex(*c, "Walk1.w2", c->walk2.get(), c->w2, out);
    }
    for (const go* c : e.findObjectsOfType<go>(true))
        checkIndex(*c, "go.pNum", c->w.get(), c->pNum, out);
    for (const enableWalkable* c : e.findObjectsOfType<enableWalkable>(true))
        checkIndex(*c, "enableWalkable.walkNumber", c->walk.get(), c->walkNumber, out);
    for (const disableWalkable* c : e.findObjectsOfType<disableWalkable>(true))
        checkIndex(*c, "disableWalkable.walkNumber", c->walk.get(), c->walkNumber, out);
}

// ---- where the structure can bring a block ------------------------------------------------------

// A block that slides, falls or is carried by an animation goes where no quarter turn says:
// its connections are not judged by where it stands.
bool movesOtherwise(const Walkable& w) {
    if (w.movingGround) return true;
    // The climb starts at the block itself and goes on to the root, since motion of a parent
    // carries the block along as much as its own does.
    for (const Transform* t = &w.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.getComponent<SliderHandle>()) return true;
        // A kinematic body is not moved by the physics step, so it does not exempt the block; an
        // Animator without a controller has nothing to play and does not either.
        if (const Rigidbody* rb = o.getComponent<Rigidbody>(); rb && !rb->isKinematic) return true;
        if (const Animator* a = o.getComponent<Animator>(); a && a->controller) return true;
    }
    return false;
}

// Rotates p about the pivot's world position, not about the origin. With the pivot at (1, 0, 0), a
// half turn about y takes (2, 0, 0) to (0, 0, 0). Without a pivot the point stays where it is.
Vec3 turned(Vec3 p, const Transform* pivot, const Quat& q) {
    if (!pivot) return p;
    const Vec3 c = pivot->position();
    return c + q * (p - c);
}

// The nearest the two walk points come over every quarter turn of the pivots that carry them.
float nearest(const Walkable& a, const Walkable& b, const std::set<const Transform*>& turning) {
    const Vec3 pa = a.GetWalkPoint(), pb = b.GetWalkPoint();
    // Each block is turned by its nearest turning ancestor only, which may be the block itself;
    // null means that nothing in the list of turning objects carries it.
    const Transform* ta = turningAncestor(&a.transform(), turning);
    const Transform* tb = turningAncestor(&b.transform(), turning);
    // Holds the identity alone, so that a block without a pivot still gets one pass through the
    // loops below, at the place where it stands.
    static const std::vector<Quat> none{Quat(1, 0, 0, 0)};
    const auto& qa = ta ? quarterTurns() : none;
    // When both blocks hang from one pivot, b gets no turns of its own: it follows a through x.
    // Turning them separately would pair positions that the single pivot can never give at the
    // same time.
    const auto& qb = tb && tb != ta ? quarterTurns() : none;
    // Starting from the distance as loaded means the result is never larger than what the scene
    // shows now, whatever the turns give.
    float best = glm::length(pa - pb);
    for (const Quat& x : qa)
        for (const Quat& y : qb) {
            const Vec3 a2 = turned(pa, ta, x);
            const Vec3 b2 = tb == ta ? turned(pb, ta, x) : turned(pb, tb, y);
            best = std::min(best, glm::length(a2 - b2));
        }
    return best;
}

// Judges each connection by itself, in list order. A missing target or a target without a Walkable
// ends its checks, as there is no second block to compare with. The missing way back and the
// distance are separate warnings, so one connection can earn both.
void checkConnections(const Engine& e, Findings& out) {
    std::vector<const Transform*> list = turningObjects(e);
    // A set of the same pointers, because turningAncestor looks up every step of its climb in it,
    // for both ends of each connection.
    const std::set<const Transform*> turning(list.begin(), list.end());
    for (const Walkable* w : e.findObjectsOfType<Walkable>(true)) {
        for (std::size_t i = 0; i < w->possiblePaths.size(); ++i) {
            const WalkPath& p = w->possiblePaths[i];
            const std::string label = "possiblePaths[" + std::to_string(i) + "]";
            const Transform* t = p.target.get();
            if (!t) {
                out.add(w->gameObject(), Severity::Error, "connection-without-target",
                        label + " has no target, so the search cannot follow it",
                        "set its \"target\" to the block it leads to");
                continue;
            }
            const Walkable* other = t->gameObject().getComponent<Walkable>();
            if (!other) {
                out.add(w->gameObject(), Severity::Error, "connection-to-no-block",
                        label + " leads to " + idOf(t->gameObject()) + ", which has no Walkable",
                        "lead it to a block, or give that object a Walkable");
                continue;
            }
            // A block that leads to itself has no way back to miss and no distance to measure.
            if (other == w) continue;
            bool back = false;
            // Targets are transforms, so the way back is matched by this block's transform; it may
            // sit at any index of the other list.
            for (const WalkPath& q : other->possiblePaths)
                back = back || q.target.get() == &w->transform();
            if (!back)
                out.add(w->gameObject(), Severity::Warning, "one-way-connection",
                        label + " leads to " + idOf(t->gameObject()) +
                            ", which has no connection back: she can walk there but not return",
                        "add {\"target\": \"@" + w->gameObject().id +
                            "\"} to the possiblePaths of " + idOf(t->gameObject()) +
                            " (or mark this one-way on purpose by "
                            "closing it with a condition)");
            // This comes after the check for a way back, so blocks that slide, fall or are
            // animated are still judged for that and are spared only the distance.
            if (movesOtherwise(*w) || movesOtherwise(*other)) continue;
            // A stair's diagonal is about 1.41 and passes the limit of 1.5; two blocks of width 1
            // with a gap of one between them are 2.00 apart and are reported. The message gives
            // the distance as loaded, and adds d only when the scene has something that turns.
            const float d = nearest(*w, *other, turning);
            if (d > kStep)
                out.add(
                    w->gameObject(), Severity::Warning, "connection-apart",
                    label + " leads to " + idOf(t->gameObject()) + ", whose walk point is " +
                        fixed2(glm::length(w->GetWalkPoint() - other->GetWalkPoint())) + " away" +
                        (turning.empty()
                             ? ""
                             : " (" + fixed2(d) + " at the nearest quarter turn of the pivots)") +
                        ", more than one step",
                    "connect blocks that stand side by side, or move one beside the other");
        }
    }
}

// ---- path conditions ----------------------------------------------------------------------------

float squaredDistance(Vec3 a, Vec3 b) {
    // Left squared to spare the root, so a limit compared with it must be squared too.
    const Vec3 d = a - b;
    return glm::dot(d, d);
}

// Tests each condition in two stages, first the range of its angles and then whether quarter turns
// reach them, and reports it at most once.
void checkConditions(const Engine& e, Findings& out) {
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true)) {
        for (std::size_t i = 0; i < gm->pathConditions.size(); ++i) {
            const PathCondition& pc = gm->pathConditions[i];
            for (std::size_t j = 0; j < pc.conditions.size(); ++j) {
                const Condition& c = pc.conditions[j];
                const Transform* obj = c.conditionObject.get();
                // Without an object there is no rotation to hold the angles against, so this rule
                // has nothing to say.
                if (!obj) continue;
                const Vec3 want = c.eulerAngle;
                const std::string label = "GameManager.pathConditions[" + std::to_string(i) +
                                          "].conditions[" + std::to_string(j) + "].eulerAngle";
                const std::string text =
                    "[" + fixed2(want.x) + ", " + fixed2(want.y) + ", " + fixed2(want.z) + "]";
                bool outOfRange = false;
                // The range takes in 0 but not 360: a full turn reads out as 0, so a condition
                // written with 360 is reported too.
                for (int k = 0; k < 3; ++k)
                    outOfRange = outOfRange || want[k] < 0 || want[k] >= 360;
                if (outOfRange) {
                    Vec3 wrapped = want;
                    // fmod keeps the sign of its first argument, hence the added turn and the
                    // second fmod: -90 stays -90, becomes 270 and remains 270, while 450 goes to
                    // 90, then 450, then 90 again.
                    for (int k = 0; k < 3; ++k)
                        wrapped[k] = std::fmod(std::fmod(want[k], 360.f) + 360.f, 360.f);
                    out.add(
                        gm->gameObject(), Severity::Warning, "condition-never-holds",
                        label + " " + text +
                            " never holds: Euler read-outs lie from 0 to 360, so it never opens",
                        "write [" + fixed2(wrapped.x) + ", " + fixed2(wrapped.y) + ", " +
                            fixed2(wrapped.z) + "]");
                    // The range finding already says why the condition cannot hold; going on would
                    // report the same angles a second time.
                    continue;
                }
                // The read-outs whole quarter turns give, about the world and about the object.
                const Quat r0 = obj->rotation();
                bool reached = false;
                for (const Quat& q : quarterTurns()) {
                    // The two products give the same set when the object starts at a quarter turn
                    // itself and differ when it starts tilted, so both are tried. The limit 1e-4
                    // is squared, which allows 0.01 degrees. The comparison is between angle
                    // triples, not rotations: another way of writing the same rotation does not
                    // count as reached.
                    for (const Quat& r : {exactRotation(q * r0), exactRotation(r0 * q)})
                        reached = reached || squaredDistance(quatToEuler(r), want) < 1e-4f;
                    if (reached) break;
                }
                if (!reached)
                    out.add(gm->gameObject(), Severity::Warning, "condition-never-holds",
                            label + " " + text + " is no rotation that whole quarter turns of " +
                                idOf(obj->gameObject()) + " reach, so it never opens",
                            "write the Euler angles the object reads at the turn meant (the F1 "
                            "overlay shows them)");
            }
        }
    }
}

} // namespace

// The search begins with t itself, so an object that turns is its own answer; a null t gives null.
const Transform* turningAncestor(const Transform* t, const std::set<const Transform*>& turning) {
    for (; t; t = t->parent())
        if (turning.count(t)) return t;
    return nullptr;
}

// Built on the first call and then shared. The list lives until the program ends, so callers may
// keep references to it, as nearest does.
const std::vector<Quat>& quarterTurns() {
    static const std::vector<Quat> all = [] {
        std::vector<Quat> out;
        // The 64 triples of angles name only 24 different rotations; at x = 90, for instance,
        // turns about y and z fall together.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                for (int z = 0; z < 4; ++z) {
                    const Quat q = exactRotation(eulerToQuat(Vec3(90.f * x, 90.f * y, 90.f * z)));
                    bool seen = false;
                    // A quaternion and its negative are the same rotation, so the absolute value
                    // of the dot product is compared; without it some turns would be listed twice.
                    for (const Quat& p : out) seen = seen || std::fabs(glm::dot(p, q)) > 0.9999f;
                    if (!seen) out.push_back(q);
                }
        return out;
    }();
    return all;
}

// Gathers what may turn from the pivot lists, the rotators and the objects whose rotation is
// watched. An object that only a condition or a checkRotation names counts as well. The result has
// no nulls and no repeats.
std::vector<const Transform*> turningObjects(const Engine& e) {
    std::vector<const Transform*> out;
    auto add = [&](const Transform* t) {
        // Kept as a vector with a linear search, so the order is that of first meeting and does
        // not depend on addresses.
        if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    for (const GameManager* gm : e.findObjectsOfType<GameManager>(true)) {
        for (const auto& p : gm->pivots) add(p.get());
        for (const PathCondition& pc : gm->pathConditions)
            for (const Condition& c : pc.conditions) add(c.conditionObject.get());
    }
    for (const rotar* r : e.findObjectsOfType<rotar>(true))
        for (const auto& p : r->piv)
            if (const GameObject* o = p.get()) add(&o->transform());
    for (const siderotate* r : e.findObjectsOfType<siderotate>(true))
        for (const auto& p : r->piv)
            if (const GameObject* o = p.get()) add(&o->transform());
    for (const checkRotation* c : e.findObjectsOfType<checkRotation>(true))
        if (const GameObject* o = c->go.get()) add(&o->transform());
    return out;
}

// The three rules only read the engine and do not depend on each other; their order here sets the
// order in which findings are added.
void checkWalkGraph(const Engine& e, Findings& out) {
    checkIndices(e, out);
    checkConnections(e, out);
    checkConditions(e, out);
}

} // namespace qt::check
