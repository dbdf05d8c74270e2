// The turn starts where the solver always started its drags: a point of empty screen some way
// from the pivot (200, 140 or 280 pixels, every 30 degrees), so that the pointer's angle about
// the pivot is steady and the press lands on no block.
#include "drag_gesture.hpp"

#include "script_session.hpp"
#include "tap_aim.hpp"

#include "mechanisms/rotar.hpp"
#include "mechanisms/siderotate.hpp"
#include "navigation/game_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/reflect.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qt::runner {

namespace {

// Works out pointer paths that turn a pivot or slide a handle by a given amount, and plays them
// into an engine frame by frame. turnStart and slideStart look at the live scene to find where to
// press; turnGesture and slideGesture then compute the moves from that start by arithmetic alone,
// so one start can serve several amounts. The overloads that take an engine do both in one call. A
// request that cannot be met comes back as a GestureFault with its reason, before any input is
// sent.
std::string name(const GameObject& o) {
    return o.id.empty() ? o.path() : "@" + o.id;
}

bool listed(const std::vector<Ref<GameObject>>& piv, const GameObject& o) {
    return std::any_of(piv.begin(), piv.end(),
                       [&](const Ref<GameObject>& p) { return p.get() == &o; });
}

// Pivots are named in three places, as objects by rotar and siderotate and as transforms by
// GameManager. The object itself must be listed; being the child of a pivot is not enough.
bool turnedByARotator(Engine& e, const GameObject& o) {
    for (rotar* r : e.findObjectsOfType<rotar>())
        if (listed(r->piv, o)) return true;
    for (siderotate* r : e.findObjectsOfType<siderotate>())
        if (listed(r->piv, o)) return true;
    for (GameManager* m : e.findObjectsOfType<GameManager>())
        for (const Ref<Transform>& p : m->pivots)
            if (p.get() == &o.transform()) return true;
    return false;
}

// Casts the ray that a press at this pixel would follow; the distance is unlimited, so even a far
// collider makes the spot unfit.
bool emptyAt(Engine& e, const Camera& cam, Vec2 p) {
    const Ray ray = cam.screenPointToRay(p, e.screenSize());
    return !e.physics().raycast(ray.origin, ray.direction, kInfinity);
}

// What drives a handle: the slide its object's behaviour declares.
std::optional<SlideAxis> driveOf(const GameObject& o) {
    // The slide is found through the type's declared gestures, not by naming component classes.
    // The first one met wins, and components without type information are passed over.
    for (const auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->constSelf) continue;
        for (const GestureInfo& g : info->gestures)
            if (g.kind == GestureKind::Slide) return g.slide(info->constSelf(c.get()));
    }
    return std::nullopt;
}

/// The frames of a turn of `degrees`, or why it is too long.
std::variant<int, GestureFault> turnSteps(float degrees) {
    // Rounding up keeps every frame at or below kTurnStep: a turn of two and a half steps takes 3
    // frames. The sign plays no part in the count, and a turn of 0 takes none.
    const int steps = int(std::ceil(std::fabs(degrees) / kTurnStep));
    if (steps > kMaxGestureFrames)
        return GestureFault{"a turn of " + std::to_string(degrees) + " degrees is too long"};
    return steps;
}

} // namespace

std::variant<TurnStart, GestureFault> turnStart(Engine& e, GameObject& pivot) {
    if (!turnedByARotator(e, pivot))
        return GestureFault{name(pivot) + " is no pivot of a rotator (rotar.piv, siderotate.piv, "
                                          "GameManager.pivots)"};
    Camera* cam = e.mainCamera();
    if (!cam) return GestureFault{"no camera to turn " + name(pivot) + " with"};
    const Vec2 size = e.screenSize();
    const Vec3 s = cam->worldToScreenPoint(pivot.transform().position(), size);
    const Vec2 centre(s.x, s.y);
    if (s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y)
        return GestureFault{name(pivot) + " is off the screen"};
    // All 12 directions are tried at one radius before the next, so a point 200 pixels out is
    // taken wherever one is free; at most 36 points are tested.
    for (float radius : {200.0f, 140.0f, 280.0f})
        for (int k = 0; k < 12; ++k) {
            const float a = float(k) * 30.0f;
            const Vec2 p =
                centre + radius * Vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
            // Keeps the press a pixel inside the edges. Only the press is tested; the later points
            // of the circle are not.
            if (p.x < 1 || p.y < 1 || p.x > size.x - 1 || p.y > size.y - 1) continue;
            // The angle goes along with the point, because turnGesture counts its turn from there.
            if (emptyAt(e, *cam, p)) return TurnStart{centre, p, a};
        }
    return GestureFault{"no empty screen around " + name(pivot) + " to drag on"};
}

// Places the moves on the circle through the press. Each angle is computed from the start instead
// of from the one before, so rounding does not add up: 90 degrees in 3 frames from 30 gives 60, 90
// and 120.
std::variant<Gesture, GestureFault> turnGesture(const TurnStart& from, float degrees) {
    const auto steps = turnSteps(degrees);
    if (const auto* fault = std::get_if<GestureFault>(&steps)) return *fault;
    const int n = std::get<int>(steps);
    Gesture g;
    g.press = from.press;
    const float radius = glm::length(from.press - from.centre);
    for (int i = 1; i <= n; ++i) {
        const float a = glm::radians(from.angle + degrees * float(i) / float(n));
        g.moves.push_back(from.centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return g;
}

// turnStart begins with the same pivot test, so when that test fails here it is sure to return a
// fault, and std::get can take it without asking.
std::variant<Gesture, GestureFault> turnGesture(Engine& e, GameObject& pivot, float degrees) {
    // Which object and how long come before where the turn would start.
    if (!turnedByARotator(e, pivot)) return std::get<GestureFault>(turnStart(e, pivot));
    if (const auto steps = turnSteps(degrees); std::holds_alternative<GestureFault>(steps))
        return std::get<GestureFault>(steps);
    const auto from = turnStart(e, pivot);
    if (const auto* fault = std::get_if<GestureFault>(&from)) return *fault;
    return turnGesture(std::get<TurnStart>(from), degrees);
}

// Copies the axis, gain and name out of the scene, so that slideGesture can work, and word its
// fault, without the engine.
std::variant<SlideStart, GestureFault> slideStart(Engine& e, GameObject& handle) {
    const auto drive = driveOf(handle);
    if (!drive)
        return GestureFault{name(handle) +
                            " has no slider handle (MOVELEFTRIGHT, MOVEUPDOWN, MoveUpDownLots, "
                            "moveOnXaxis)"};
    Camera* cam = e.mainCamera();
    if (!cam) return GestureFault{"no camera to slide " + name(handle) + " with"};
    return SlideStart{tapAim(e, *cam, handle), drive->vertical, drive->gain, name(handle)};
}

std::variant<Gesture, GestureFault> slideGesture(const SlideStart& from, float amount) {
    // The handle steps by the pointer axis ("Mouse X" or "Mouse Y": pixels x 0.1) times its gain.
    const float gain = from.gain == 0 ? 1.0f : from.gain;
    // An amount of 2 at gain 0.5 needs 2 / 0.05 = 40 pixels. A negative amount or gain turns the
    // drag around.
    const float pixels = amount / (0.1f * gain);
    // Counted in double and compared with the limit before it becomes an int, since a tiny gain
    // can ask for more frames than an int holds.
    const double frames = std::ceil(std::fabs(double(pixels)) / double(kSlideStep));
    if (frames > double(kMaxGestureFrames))
        return GestureFault{"a slide of " + std::to_string(amount) + " takes " +
                            std::to_string((long long)frames) + " frames of drag on " + from.name +
                            " (gain " + std::to_string(from.gain) + ")"};
    // At least one move is made, so a slide of 0 still gives a frame with the pointer held in
    // place.
    const int steps = std::max(1, int(frames));
    Gesture g;
    g.press = from.press;
    const Vec2 along = from.vertical ? Vec2(0, 1) : Vec2(1, 0);
    for (int i = 1; i <= steps; ++i)
        g.moves.push_back(g.press + along * (pixels * float(i) / float(steps)));
    return g;
}

std::variant<Gesture, GestureFault> slideGesture(Engine& e, GameObject& handle, float amount) {
    const auto from = slideStart(e, handle);
    if (const auto* fault = std::get_if<GestureFault>(&from)) return *fault;
    return slideGesture(std::get<SlideStart>(from), amount);
}

// Each change of the pointer gets a frame of its own, so the game sees the press, every move and
// the release in turn; a gesture with 5 moves takes 7 frames. The pointer is released at the last
// move's position.
void play(ScriptHost& host, const Gesture& g) {
    Input& in = host.engine().input();
    in.setPointer(g.press, true);
    host.frames(1);
    for (const Vec2 p : g.moves) {
        in.setPointerPosition(p);
        host.frames(1);
    }
    in.setPointerHeld(false);
    host.frames(1);
}

// Press and release are two frames apart in effect: without the frame between them the engine
// would never run with the pointer down.
void playTap(ScriptHost& host, Vec2 at) {
    Input& in = host.engine().input();
    in.setPointer(at, true);
    host.frames(1);
    in.setPointerHeld(false);
    host.frames(1);
}

} // namespace qt::runner
