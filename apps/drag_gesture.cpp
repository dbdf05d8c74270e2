// The turn starts where the solver always started its drags: a point of empty screen some way
// from the pivot (200, 140 or 280 pixels, every 30 degrees), so that the pointer's angle about
// the pivot is steady and the press lands on no block.
#include "drag_gesture.hpp"

#include "tap_aim.hpp"

#include "mechanisms/rotar.hpp"
#include "mechanisms/siderotate.hpp"
#include "navigation/game_manager.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qt::runner {

namespace {

std::string name(const GameObject& o) {
    return o.id.empty() ? o.path() : "@" + o.id;
}

bool listed(const std::vector<Ref<GameObject>>& piv, const GameObject& o) {
    return std::any_of(piv.begin(), piv.end(),
                       [&](const Ref<GameObject>& p) { return p.get() == &o; });
}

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

bool emptyAt(Engine& e, const Camera& cam, Vec2 p) {
    const Ray ray = cam.screenPointToRay(p, e.screenSize());
    return !e.physics().raycast(ray.origin, ray.direction, kInfinity);
}

// What drives a handle: the slide its object's behaviour declares.
std::optional<SlideAxis> driveOf(const GameObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->constSelf) continue;
        for (const GestureInfo& g : info->gestures)
            if (g.kind == GestureKind::Slide) return g.slide(info->constSelf(c.get()));
    }
    return std::nullopt;
}

} // namespace

std::variant<Gesture, GestureFault> turnGesture(Engine& e, GameObject& pivot, float degrees) {
    if (!turnedByARotator(e, pivot))
        return GestureFault{name(pivot) + " is no pivot of a rotator (rotar.piv, siderotate.piv, "
                                          "GameManager.pivots)"};
    const int steps = int(std::ceil(std::fabs(degrees) / kTurnStep));
    if (steps > kMaxGestureFrames)
        return GestureFault{"a turn of " + std::to_string(degrees) + " degrees is too long"};
    Camera* cam = e.mainCamera();
    if (!cam) return GestureFault{"no camera to turn " + name(pivot) + " with"};
    const Vec2 size = e.screenSize();
    const Vec3 s = cam->worldToScreenPoint(pivot.transform().position(), size);
    const Vec2 centre(s.x, s.y);
    if (s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y)
        return GestureFault{name(pivot) + " is off the screen"};
    std::optional<Vec2> start;
    float startAngle = 0;
    for (float radius : {200.0f, 140.0f, 280.0f}) {
        for (int k = 0; k < 12 && !start; ++k) {
            const float a = float(k) * 30.0f;
            const Vec2 p =
                centre + radius * Vec2(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
            if (p.x < 1 || p.y < 1 || p.x > size.x - 1 || p.y > size.y - 1) continue;
            if (emptyAt(e, *cam, p)) {
                start = p;
                startAngle = a;
            }
        }
        if (start) break;
    }
    if (!start) return GestureFault{"no empty screen around " + name(pivot) + " to drag on"};
    Gesture g;
    g.press = *start;
    const float radius = glm::length(*start - centre);
    for (int i = 1; i <= steps; ++i) {
        const float a = glm::radians(startAngle + degrees * float(i) / float(steps));
        g.moves.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return g;
}

std::variant<Gesture, GestureFault> slideGesture(Engine& e, GameObject& handle, float amount) {
    const auto drive = driveOf(handle);
    if (!drive)
        return GestureFault{name(handle) +
                            " has no slider handle (MOVELEFTRIGHT, MOVEUPDOWN, MoveUpDownLots, "
                            "moveOnXaxis)"};
    Camera* cam = e.mainCamera();
    if (!cam) return GestureFault{"no camera to slide " + name(handle) + " with"};
    // The handle steps by the pointer axis ("Mouse X" or "Mouse Y": pixels x 0.1) times its gain.
    const float gain = drive->gain == 0 ? 1.0f : drive->gain;
    const float pixels = amount / (0.1f * gain);
    const double frames = std::ceil(std::fabs(double(pixels)) / double(kSlideStep));
    if (frames > double(kMaxGestureFrames))
        return GestureFault{"a slide of " + std::to_string(amount) + " takes " +
                            std::to_string((long long)frames) + " frames of drag on " +
                            name(handle) + " (gain " + std::to_string(drive->gain) + ")"};
    const int steps = std::max(1, int(frames));
    Gesture g;
    g.press = tapAim(e, *cam, handle);
    const Vec2 along = drive->vertical ? Vec2(0, 1) : Vec2(1, 0);
    for (int i = 1; i <= steps; ++i)
        g.moves.push_back(g.press + along * (pixels * float(i) / float(steps)));
    return g;
}

} // namespace qt::runner
