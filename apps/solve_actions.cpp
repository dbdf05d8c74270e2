// Listing and performing the player's actions. A drag or slide is run step by step while it is
// being performed (how long a handle needs to reach its limit is found by watching it); what ran
// is kept as script lines, which replay it exactly.
#include "solve_actions.hpp"

#include "flow/pause_menu.hpp"
#include "mechanisms/move_left_right.hpp"
#include "mechanisms/move_on_x_axis.hpp"
#include "mechanisms/move_up_down.hpp"
#include "mechanisms/rotar.hpp"
#include "mechanisms/scale_up_down.hpp"
#include "mechanisms/siderotate.hpp"
#include "navigation/game_manager.hpp"
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"
#include "platform/camera.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"
#include "platform/ui.hpp"

#include <cmath>
#include <set>
#include <sstream>

namespace qt::solve {

namespace {

/// The longest a slider handle is dragged towards a limit.
constexpr int kSlideCap = 600;
/// Degrees of pointer sweep per frame of a rotator drag: small enough that the pointer's angle
/// about the pivot never jumps across the half turn.
constexpr float kSweepStep = 15.0f;

std::string fmt(float v) {
    std::ostringstream s;
    s << std::lround(v);
    return s.str();
}

std::optional<Vec2> screenPoint(Engine& e, Vec3 world) {
    Camera* cam = e.mainCamera();
    if (!cam) return std::nullopt;
    const Vec3 s = cam->worldToScreenPoint(world, e.screenSize());
    const Vec2 size = e.screenSize();
    if (s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y) return std::nullopt;
    return Vec2(s.x, s.y);
}

/// Nothing of the level under this screen point: a drag that starts here turns the rotator and
/// taps nothing.
bool emptyAt(Engine& e, Vec2 p) {
    Camera* cam = e.mainCamera();
    const Ray ray = cam->screenPointToRay(p, e.screenSize());
    return !e.physics().raycast(ray.origin, ray.direction, kInfinity);
}

/// Blocks the heroine could walk to from `from`: every active connection followed, whether its
/// target can be walked or not, so that the set holds at least what the heroine's search finds.
std::set<const GameObject*> reachable(const Transform* from) {
    std::set<const GameObject*> seen;
    std::vector<const Transform*> todo;
    if (from) todo.push_back(from);
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        if (!seen.insert(&t->gameObject()).second) continue;
        if (const Walkable* w = t->gameObject().getComponent<Walkable>())
            for (const WalkPath& p : w->possiblePaths)
                if (p.active && p.target) todo.push_back(p.target.get());
    }
    return seen;
}

/// A block with nothing on it that answers a press by itself.
bool plainBlock(const GameObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* t = c->typeInfo();
        const std::string name = t ? t->name : "";
        if (name != "Walkable" && name != "BoxCollider" && name != "MeshRenderer") return false;
    }
    return true;
}

void addTaps(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    const PlayerController* pc = e.findObjectOfType<PlayerController>();
    if (!pc) return;
    const Transform* standing = pc->currentCube.get();
    const std::set<const GameObject*> near = reachable(standing);
    // The block she stands on too: on a button block, that tap still turns its pivot.
    for (Walkable* b : e.findObjectsOfType<Walkable>()) {
        GameObject& o = b->gameObject();
        if (o.id.empty()) continue;
        const auto at = screenPoint(e, b->GetWalkPoint());
        if (!at) continue;
        // A tap that lands on a plain block no open way leads to only moves the tap marker: it
        // is left out rather than tried (about half the taps of a level).
        if (!near.count(&o) && plainBlock(o)) {
            const auto hit = screenHit(e, *at);
            if (hit && &hit->collider->gameObject() == &o) continue;
        }
        const std::string line = "tap @" + o.id + "\n";
        out.push_back({"tap @" + o.id, [line](World& world) {
                           world.run(line);
                           return line;
                       }});
    }
}

/// Drags about the first pivot of every rotator of type `Rotator` (a press anywhere turns it).
template <class Rotator> void addDragsOf(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (Rotator* r : e.template findObjectsOfType<Rotator>()) {
        if (!r->enabled || r->piv.empty() || !r->piv[0]) continue;
        GameObject& pivot = *r->piv[0].get();
        const auto centre = screenPoint(e, pivot.transform().position());
        if (!centre) continue;
        // A start on empty screen, some way from the pivot so that the pointer's angle is steady.
        std::optional<Vec2> start;
        float startAngle = 0;
        for (float radius : {200.0f, 140.0f, 280.0f}) {
            for (int k = 0; k < 12 && !start; ++k) {
                const float a = float(k) * 30.0f;
                const Vec2 p =
                    *centre + radius * Vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
                const Vec2 size = e.screenSize();
                if (p.x < 1 || p.y < 1 || p.x > size.x - 1 || p.y > size.y - 1) continue;
                if (emptyAt(e, p)) {
                    start = p;
                    startAngle = a;
                }
            }
            if (start) break;
        }
        if (!start) continue;
        const float radius = glm::length(*start - *centre);
        const std::string name = objectKey(pivot);
        for (float sweep : {90.0f, -90.0f, 180.0f}) {
            std::ostringstream s;
            s << "press " << fmt(start->x) << ' ' << fmt(start->y) << "\nframes 1\n";
            const int steps = int(std::ceil(std::fabs(sweep) / kSweepStep));
            for (int i = 1; i <= steps; ++i) {
                const float a = glm::radians(startAngle + sweep * float(i) / float(steps));
                const Vec2 p = *centre + radius * Vec2(std::cos(a), std::sin(a));
                s << "move " << fmt(p.x) << ' ' << fmt(p.y) << "\nframes 1\n";
            }
            s << "release\n";
            const std::string lines = s.str();
            out.push_back(
                {"drag " + name + (sweep > 0 ? " +" : " ") + fmt(sweep), [lines](World& world) {
                     world.run(lines);
                     return lines;
                 }});
        }
    }
}

void addDrags(World& w, std::vector<Action>& out) {
    addDragsOf<rotar>(w, out);
    addDragsOf<siderotate>(w, out);
}

void addKeys(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    if (!e.findObjectOfType<GameManager>() && !e.findObjectOfType<ScaleUpDown>()) return;
    for (const char* k : {"Left", "Right", "Up", "Down"}) {
        const std::string line = std::string("key ") + k + "\n";
        out.push_back({std::string("key ") + k, [line](World& world) {
                           world.run(line);
                           return line;
                       }});
    }
}

/// What a slider handle moves: one transform, or the first of several (they move together).
Transform* moved(const Ref<Transform>& piv) {
    return piv.get();
}
Transform* moved(const std::vector<Ref<Transform>>& piv) {
    return piv.empty() ? nullptr : piv[0].get();
}

/// Drag a handle with the pointer axes set to `axes` until what it moves stops.
template <class Handle> void addSlide(World& w, std::vector<Action>& out, Vec2 unit) {
    Engine& e = w.engine();
    for (Handle* h : e.findObjectsOfType<Handle>()) {
        GameObject& o = h->gameObject();
        if (!h->enabled || o.id.empty() || !moved(h->piv)) continue;
        for (float sign : {1.0f, -1.0f}) {
            const Vec2 axes = unit * (0.1f * sign);
            const std::string id = o.id;
            out.push_back({"slide @" + id + (sign > 0 ? " up" : " down"), [id, axes](World& world) {
                               std::ostringstream s;
                               s << "axis " << axes.x << ' ' << axes.y << "\npress @" << id << '\n';
                               world.run(s.str());
                               Handle* handle = nullptr;
                               if (GameObject* go = world.engine().findById(id))
                                   handle = go->template getComponent<Handle>();
                               int n = 0, still = 0;
                               Transform* piv = handle ? moved(handle->piv) : nullptr;
                               Vec3 last = piv ? piv->position() : Vec3(0);
                               while (n < kSlideCap && still < 3 && !world.finished()) {
                                   world.frames(1);
                                   ++n;
                                   const Vec3 now = piv ? piv->position() : last;
                                   still = glm::length(now - last) < 1e-5f ? still + 1 : 0;
                                   last = now;
                               }
                               std::ostringstream rest;
                               rest << "release\naxis off\n";
                               world.run(rest.str());
                               s << "frames " << n << '\n' << rest.str();
                               return s.str();
                           }});
        }
    }
}

/// Buttons of the level itself: active, interactable, and not the pause menu's.
void addButtons(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (Button* b : e.findObjectsOfType<Button>()) {
        GameObject& o = b->gameObject();
        if (!b->enabled || !b->interactable || o.id.empty()) continue;
        bool menu = false;
        for (const EventBinding& eb : b->onClick.bindings) {
            GameObject* t = eb.target.get();
            menu = menu || (t && t->getComponent<pause>());
        }
        if (menu) continue;
        const std::string line = "click @" + o.id + "\n";
        out.push_back({"click @" + o.id, [line](World& world) {
                           world.run(line);
                           return line;
                       }});
    }
}

} // namespace

std::vector<Action> listActions(World& world, bool touchOnly) {
    std::vector<Action> out;
    addTaps(world, out);
    addDrags(world, out);
    if (!touchOnly) addKeys(world, out);
    addSlide<MOVEUPDOWN>(world, out, Vec2(0, 1));
    addSlide<MoveUpDownLots>(world, out, Vec2(0, 1));
    addSlide<MOVELEFTRIGHT>(world, out, Vec2(1, 0));
    addSlide<moveOnXaxis>(world, out, Vec2(1, 0));
    addButtons(world, out);
    return out;
}

} // namespace qt::solve
