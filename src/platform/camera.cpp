// Camera projection both ways.
#include "platform/camera.hpp"

#include "platform/reflect.hpp"
#include "platform/transform.hpp"

#include <cmath>

namespace qt {

QT_TYPE_INFO(Camera)

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.doc("The view the scene is drawn from; the one tagged \"MainCamera\" is the main camera");
    t.field(QT_FIELD(orthographic))
        .doc("Parallel projection (true) or perspective (false)")
        .field(QT_FIELD(size))
        .doc("Half the view's height in world units, when orthographic")
        .field(QT_FIELD(fieldOfView))
        .doc("Vertical view angle in degrees, when perspective")
        .field("near", &Camera::nearClip)
        .doc("Nearest distance drawn, in world units")
        .field("far", &Camera::farClip)
        .doc("Farthest distance drawn, in world units");
}

namespace {
// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
Vec2 halfExtent(const Camera& c, Vec2 screen) {
    // A screen without height counts as square, so nothing divides by zero here; 1920 by 1080
    // gives about 1.78.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    // Dividing by kRadToDeg turns degrees into radians: a 60 degree view has a half height of
    // tan(30°), about 0.577, at distance 1.
    const float h = c.orthographic ? c.size : std::tan(c.fieldOfView * 0.5f / kRadToDeg);
    return Vec2(h * aspect, h);
}
} // namespace

Ray Camera::screenPointToRay(Vec2 p, Vec2 screen) const {
    const Transform& t = transform();
    const Vec2 half = halfExtent(*this, screen);
    // Pixels map to -1..1 across the view: on a screen 800 wide, x = 600 gives 0.5. Both sides of
    // `screen` must be above zero.
    const Vec2 ndc((p.x / screen.x) * 2.0f - 1.0f, (p.y / screen.y) * 2.0f - 1.0f);
    const Vec3 right = t.right(), up = t.up(), fwd = t.forward();
    if (orthographic) {
        // Parallel rays share one direction, so the pixel moves the origin across the near plane
        // instead.
        const Vec3 origin =
            t.position() + right * (ndc.x * half.x) + up * (ndc.y * half.y) + fwd * nearClip;
        return Ray{origin, fwd};
    }
    const Vec3 dir = glm::normalize(fwd + right * (ndc.x * half.x) + up * (ndc.y * half.y));
    return Ray{t.position() + dir * nearClip, dir};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    const Transform& t = transform();
    const Vec2 half = halfExtent(*this, screen);
    const Vec3 d = world - t.position();
    const float x = glm::dot(d, t.right()), y = glm::dot(d, t.up()), z = glm::dot(d, t.forward());
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(x / half.x, y / half.y);
    } else {
        // A point level with the camera would divide by zero; the tiny depth throws it far off
        // screen instead. The z returned is the true one, and a negative z means the point lies
        // behind the camera, where x and y come out mirrored.
        const float depth = z != 0.0f ? z : 1e-6f;
        ndc = Vec2(x / (depth * half.x), y / (depth * half.y));
    }
    return Vec3((ndc.x + 1.0f) * 0.5f * screen.x, (ndc.y + 1.0f) * 0.5f * screen.y, z);
}

} // namespace qt
