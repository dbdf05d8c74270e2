// Listing and performing the player's actions. Each is one script line (a tap, a turn, a slide, a
// key, a click), run as it is printed, so the printed script replays it exactly. What can be done
// is what the level's behaviours declare in their type info (platform/gesture.hpp): this file
// knows gestures, not behaviours.
#include "solve_actions.hpp"

#include "drag_gesture.hpp"
#include "subjects.hpp"
#include "tap_aim.hpp"

#include "platform/camera.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect.hpp"
#include "platform/reflect_json.hpp"

#include <algorithm>
#include <cmath>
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

/// One gesture a live component declares, with the instance it is declared for.
struct Declared {
    const GestureInfo* gesture;
    const void* self;
};

/// Every gesture of `kind` declared by the components of active objects, in a fixed order:
/// slides along the pointer's vertical travel before those along its horizontal one, then by
/// declaring type in name order, each type's in the order of the objects. (A search's ties go to
/// the action listed first: the order is the level's, not that of where its objects sit.)
std::vector<Declared> declared(Engine& e, GestureKind kind) {
    struct Found {
        bool horizontal;
        const std::string* type;
        Declared d;
    };
    std::vector<Found> found;
    for (GameObject* o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            const TypeInfo* info = c->typeInfo();
            if (!info || !info->constSelf) continue;
            const void* self = info->constSelf(c.get());
            for (const GestureInfo& g : info->gestures)
                if (g.kind == kind)
                    found.push_back({g.slide && !g.slide(self).vertical, &info->name, {&g, self}});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.horizontal != b.horizontal) return b.horizontal;
        return *a.type < *b.type;
    });
    std::vector<Declared> out;
    for (const Found& f : found) out.push_back(f.d);
    return out;
}

Action lineAction(std::string label, std::string line) {
    return {std::move(label), [line = std::move(line)](World& world) {
                world.run(line);
                return line;
            }};
}

/// An action that makes `gesture` (worked out at the state it is listed for) and prints as
/// `line`, which makes the same gesture when replayed.
Action gestureAction(std::string label, std::string line, runner::Gesture gesture) {
    return {std::move(label), [line = std::move(line), g = std::move(gesture)](World& world) {
                runner::play(world, g);
                return line;
            }};
}

void addTaps(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    Camera* cam = e.mainCamera();
    if (!cam) return;
    for (const Declared& d : declared(e, GestureKind::Tap)) {
        GameObject* o = d.gesture->target(d.self);
        if (!o || o->id.empty()) continue;
        const auto at = screenPoint(e, d.gesture->aim(d.self));
        if (!at) continue;
        // A tap that only shows where it landed is left out rather than tried (about half the
        // taps of a level), where it does land on the object itself.
        if (d.gesture->inert && d.gesture->inert(d.self)) {
            const auto hit = screenHit(e, *at);
            if (hit && &hit->collider->gameObject() == o) continue;
        }
        // Aimed here, once, as `tap @id` aims it: each try of the state taps where it lands.
        GameObject* named = runner::findObject(e, o->id); // what the line names
        if (!named) {
            out.push_back(lineAction("tap @" + o->id, "tap @" + o->id + "\n"));
            continue;
        }
        const Vec2 aim = runner::tapAim(e, *cam, *named);
        out.push_back({"tap @" + o->id, [line = "tap @" + o->id + "\n", aim](World& world) {
                           runner::playTap(world, aim);
                           return line;
                       }});
    }
}

/// Drags about each declared pivot. A pivot without an id cannot be named by `turn`: its drags
/// are not tried.
void addTurns(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (const Declared& d : declared(e, GestureKind::Turn)) {
        GameObject* pivot = d.gesture->target(d.self);
        if (!pivot || pivot->id.empty()) continue;
        // Where it cannot be made, it is not offered; where it can, it starts there each sweep.
        GameObject* named = runner::findObject(e, pivot->id); // what the line names
        if (!named) continue;
        const auto from = runner::turnStart(e, *named);
        if (std::holds_alternative<runner::GestureFault>(from)) continue;
        for (float sweep : d.gesture->sweeps) {
            auto g = runner::turnGesture(std::get<runner::TurnStart>(from), sweep);
            if (std::holds_alternative<runner::GestureFault>(g)) continue;
            out.push_back(
                gestureAction("drag @" + pivot->id + (sweep > 0 ? " +" : " ") + fmt(sweep),
                              "turn @" + pivot->id + " " + fmt(sweep) + "\n",
                              std::get<runner::Gesture>(std::move(g))));
        }
    }
}

/// Each key some behaviour of the level listens to, once, in the order first declared.
void addKeys(World& w, std::vector<Action>& out) {
    std::vector<std::string> keys;
    for (const Declared& d : declared(w.engine(), GestureKind::Key))
        if (std::find(keys.begin(), keys.end(), d.gesture->key) == keys.end())
            keys.push_back(d.gesture->key);
    for (const std::string& k : keys) out.push_back(lineAction("key " + k, "key " + k + "\n"));
}

/// Slide a handle the whole of its range each way: from anywhere in it, that reaches the limit.
void addSlides(World& w, std::vector<Action>& out) {
    Engine& e = w.engine();
    for (const Declared& d : declared(e, GestureKind::Slide)) {
        GameObject* o = d.gesture->target(d.self);
        if (!o || o->id.empty()) continue;
        const SlideAxis axis = d.gesture->slide(d.self);
        const float range = std::fabs(axis.max - axis.min);
        if (range == 0) continue;
        // Pressed where `slide @id` presses, aimed once for both ways.
        GameObject* named = runner::findObject(e, o->id); // what the line names
        const auto from = named ? runner::slideStart(e, *named)
                                : std::variant<runner::SlideStart, runner::GestureFault>(
                                      runner::GestureFault{"unknown object @" + o->id});
        for (float sign : {1.0f, -1.0f}) {
            const std::string label = "slide @" + o->id + (sign > 0 ? " up" : " down");
            std::string line = "slide @" + o->id + " " + floatJson(sign * range).dump() + "\n";
            auto g = std::holds_alternative<runner::SlideStart>(from)
                         ? runner::slideGesture(std::get<runner::SlideStart>(from), sign * range)
                         : std::get<runner::GestureFault>(from);
            // A slide that cannot be made is still tried: its line says why it failed.
            if (auto* made = std::get_if<runner::Gesture>(&g))
                out.push_back(gestureAction(label, std::move(line), std::move(*made)));
            else
                out.push_back(lineAction(label, std::move(line)));
        }
    }
}

/// Whether a click on `button` works a menu: one of its bound actions' objects declares so.
bool worksAMenu(const GameObject& button) {
    for (const auto& c : button.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->constSelf) continue;
        const void* self = info->constSelf(c.get());
        for (const FieldInfo& f : info->fields) {
            if (f.kind->shape != ValueShape::Event) continue;
            for (const EventBinding& b : static_cast<const Event*>(f.valueIn(self))->bindings)
                if (const GameObject* t = b.target.get())
                    for (const auto& tc : t->components())
                        if (const TypeInfo* ti = tc->typeInfo())
                            for (const GestureInfo& g : ti->gestures)
                                if (g.kind == GestureKind::Menu) return true;
        }
    }
    return false;
}

/// Buttons of the level itself: those that can be clicked now, and not a menu's.
void addButtons(World& w, std::vector<Action>& out) {
    for (const Declared& d : declared(w.engine(), GestureKind::Button)) {
        GameObject* o = d.gesture->target(d.self);
        if (!o || o->id.empty() || worksAMenu(*o)) continue;
        out.push_back(lineAction("click @" + o->id, "click @" + o->id + "\n"));
    }
}

} // namespace

std::vector<Action> listActions(World& world, bool touchOnly) {
    std::vector<Action> out;
    addTaps(world, out);
    addTurns(world, out);
    if (!touchOnly) addKeys(world, out);
    addSlides(world, out);
    addButtons(world, out);
    return out;
}

} // namespace qt::solve
