// The level's box on the reference screen, from its meshes' unit boxes through the camera.
#include "player/level_framing.hpp"

#include "player/gl_renderer.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <algorithm>

namespace qt::player {

namespace {

// Walks the transform trees and grows one screen rectangle round the projected box corners of each
// mesh that shows. levelScreenBounds starts a visit at every root with the identity matrix, and
// each visit hands its own world matrix down to the children. The rectangle starts inverted, so
// the first corner accepted sets all four sides.
struct Bounds {
    const Camera& cam;
    Vec2 screen;
    Vec4 box{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false;

    void visit(const Transform& t, const Mat4& parent) {
        const GameObject& o = t.gameObject();
        // Returning here drops the whole subtree, so children of an inactive object never widen
        // the box.
        if (!o.activeSelf()) return;
        Mat4 m = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
        m = parent * glm::scale(m, t.localScale());
        for (const auto& c : o.components())
            if (auto* r = dynamic_cast<const MeshRenderer*>(c.get());
                r && r->enabled && r->material.color.a > 0.002f)
                for (int i = 0; i < 8; ++i) {
                    // The built-in meshes fill the unit box round their origin.
                    const Vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                     (i & 4) ? 0.5f : -0.5f, 1.0f);
                    const Vec3 s = cam.worldToScreenPoint(Vec3(m * local), screen);
                    // In perspective, projecting such a point gives a misleading screen position
                    // that could stretch the box.
                    if (!cam.orthographic && s.z <= 0.0f) continue; // behind the eye
                    box = Vec4(std::min(box.x, s.x), std::min(box.y, s.y), std::max(box.z, s.x),
                               std::max(box.w, s.y));
                    any = true;
                }
        for (const Transform* ch : t.children()) visit(*ch, m);
    }
};

} // namespace

std::optional<Vec4> levelScreenBounds(const Engine& e, const Camera& cam, Vec2 screen) {
    Bounds b{cam, screen};
    for (const Transform* root : e.roots()) b.visit(*root, Mat4(1.0f));
    // A box without width or height, as a single accepted corner leaves, also counts as nothing to
    // frame.
    if (!b.any || b.box.z <= b.box.x || b.box.w <= b.box.y) return std::nullopt;
    return b.box;
}

} // namespace qt::player
