// Listing and performing the player's actions. Each is one script line (a tap, a turn, a slide, a
// key, a click), run as it is printed, so the printed script replays it exactly.
#include "solve_actions.hpp"

#include "drag_gesture.hpp"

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
#include <variant>

namespace qt::solve {

namespace {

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

/// Drags about the first pivot of every rotator of type `Rotator` (a press anywhere turns it). A
/// pivot without an id cannot be named by `turn`: its drags are not tried.
template <class Rotator> void addDragsOf(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (Rotator* r : e.template findObjectsOfType<Rotator>()) {
        if (!r->enabled || r->piv.empty() || !r->piv[0]) continue;
        GameObject& pivot = *r->piv[0].get();
        if (pivot.id.empty()) continue;
        // The same gesture the line will make: where it cannot be made, it is not offered.
        if (std::holds_alternative<runner::GestureFault>(runner::turnGesture(e, pivot, 90)))
            continue;
        for (float sweep : {90.0f, -90.0f, 180.0f}) {
            const std::string line = "turn @" + pivot.id + " " + fmt(sweep) + "\n";
            out.push_back(
                {"drag @" + pivot.id + (sweep > 0 ? " +" : " ") + fmt(sweep), [line](World& world) {
                     world.run(line);
                     return line;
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

/// Slide a handle the whole of its range each way: from anywhere in it, that reaches the limit.
template <class Handle> void addSlide(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (Handle* h : e.findObjectsOfType<Handle>()) {
        GameObject& o = h->gameObject();
        const float range = std::fabs(h->max - h->min);
        if (!h->enabled || o.id.empty() || range == 0) continue;
        for (float sign : {1.0f, -1.0f}) {
            const std::string line = "slide @" + o.id + " " + floatJson(sign * range).dump() + "\n";
            out.push_back({"slide @" + o.id + (sign > 0 ? " up" : " down"), [line](World& world) {
                               world.run(line);
                               return line;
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
    addSlide<MOVEUPDOWN>(world, out);
    addSlide<MoveUpDownLots>(world, out);
    addSlide<MOVELEFTRIGHT>(world, out);
    addSlide<moveOnXaxis>(world, out);
    addButtons(world, out);
    return out;
}

} // namespace qt::solve
