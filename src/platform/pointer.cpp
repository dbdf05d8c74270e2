// The pointer's ray and screen angle through the main camera.
#include "platform/pointer.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/transform.hpp"

namespace qt {

namespace {

// Casts the main camera's ray through a screen point into the physics world, and measures the
// pointer's angle about a pivot. A scene without a camera is met in two ways: screenHit tests for
// null itself and returns empty, while tapHit and pointerAngleAbout go through needMainCamera,
// which throws.
const Camera& needMainCamera(const Engine& engine) {
    const Camera* cam = engine.mainCamera();
    if (!cam) throw ContentError(kNoMainCamera);
    return *cam;
}

std::optional<RaycastHit> castThrough(const Engine& engine, const Camera& cam, Vec2 p) {
    const Ray ray = cam.screenPointToRay(p, engine.screenSize());
    return engine.physics().raycast(ray.origin, ray.direction, kInfinity);
}

} // namespace

std::optional<RaycastHit> screenHit(const Engine& engine, Vec2 p) {
    const Camera* cam = engine.mainCamera();
    if (!cam) return std::nullopt;
    return castThrough(engine, *cam, p);
}

std::optional<RaycastHit> tapHit(const Engine& engine) {
    return castThrough(engine, needMainCamera(engine), engine.input().pointerPosition());
}

float pointerAngleAbout(const Engine& engine, const Transform& pivot) {
    const Vec3 s = needMainCamera(engine).worldToScreenPoint(pivot.position(), engine.screenSize());
    // Only x and y of the projected pivot count; the angle lies between screen points.
    return screenAngle(engine.input().pointerPosition() - Vec2(s.x, s.y));
}

} // namespace qt
