// Posing the heroine's figure: the parts' boxes in her own space (feet at her origin, facing +z),
// the stride's swing and the lean that "Blend" asks for.
#include "player/frame/figure.hpp"

#include "platform/animator.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kHipY = 0.26f;

struct Colours {
    Color dress{0.86f, 0.38f, 0.42f, 1}, skin{0.97f, 0.82f, 0.70f, 1}, hat{0.80f, 0.22f, 0.24f, 1};
    Color legs{0.26f, 0.23f, 0.30f, 1}, shoes{0.36f, 0.24f, 0.18f, 1}, eyes{0.12f, 0.1f, 0.12f, 1};
};

// The same test by which DrawList decides that a mesh is visible, with the same alpha limit; the
// two have to agree.
bool shows(const MeshRenderer& r) {
    return r.enabled && r.gameObject().activeInHierarchy() && r.material.color.a > 0.002f;
}

Mat4 rotX(float a) {
    return glm::rotate(Mat4(1.0f), a, Vec3(1, 0, 0));
}

} // namespace

// Appends (mesh index, instance) pairs to `out` without clearing it. Gaits are matched to heroines
// by their position in the list, so each keeps her stride between frames as long as that order
// holds.
void Figure::pose(const DrawList& list, float dt, std::vector<std::pair<int, DrawInstance>>& out) {
    const std::vector<DrawList::Heroine>& heroines = list.heroines();
    gaits_.resize(heroines.size());
    const int cube = list.meshOf("cube"), sphere = list.meshOf("sphere"),
              cylinder = list.meshOf("cylinder"), cone = list.meshOf("cone");
    // Caps a long frame, so that the phase cannot leap after a stall.
    dt = std::clamp(dt, 0.0f, 0.1f);
    for (std::size_t h = 0; h < heroines.size(); ++h) {
        const DrawList::Heroine& her = heroines[h];
        const GameObject& go = her.transform->gameObject();
        Colours c;
        // A heroine without any renderers shows whenever her object is active; one with renderers
        // needs at least one of them showing.
        bool visible = her.parts.empty() && go.activeInHierarchy();
        for (const MeshRenderer* r : her.parts) {
            if (!shows(*r)) continue;
            visible = true;
            const std::string& name = r->gameObject().name;
            // Only the colour is taken over: the figure stays opaque even where the scene's part
            // is see-through.
            const Color col(Vec3(r->material.color), 1.0f);
            if (name == "Dress" || name == "Body")
                c.dress = col;
            else if (name == "Head")
                c.skin = col;
            else if (name == "Hat")
                c.hat = col;
        }
        // The stride eases towards walking or rest, and stops dead once there.
        Gait& g = gaits_[h];
        const Animator* anim = go.getComponent<Animator>();
        const bool walking = anim && anim->getBool("walking");
        const float blend = anim ? std::clamp(anim->getFloat("Blend"), -1.0f, 1.0f) : 0.0f;
        const float target = walking ? 1.0f : 0.0f;
        // Covers a share of the remaining gap: at dt 0.016 a stride starting from 0 goes to 0.16,
        // then to about 0.29.
        g.stride += (target - g.stride) * std::min(1.0f, dt * 10.0f);
        // Easing alone would only creep towards the target; landing on exactly 0 is what stops the
        // phase below.
        if (std::abs(g.stride - target) < 0.01f) g.stride = target;
        // 2.2 cycles a second at blend 0, 2.86 at full blend either way.
        if (g.stride > 0)
            g.phase =
                std::fmod(g.phase + dt * kTwoPi * 2.2f * (1 + 0.3f * std::abs(blend)), kTwoPi);
        // Tested only after the gait has advanced, so a hidden heroine reappears in step.
        if (!visible) continue;

        // Peaks at 0.5 radians on the level and 0.75 at full blend, and fades with the stride.
        const float swing = std::sin(g.phase) * (0.5f + 0.25f * std::abs(blend)) * g.stride;
        // Runs from 0 to 0.03 twice a cycle, highest when the legs are farthest apart.
        const float bob = 0.03f * (1 - std::cos(2 * g.phase)) * 0.5f * g.stride;
        const float lean = 0.16f * blend * g.stride; // forward climbing or running, back going down
        const Transform& t = *her.transform;
        Mat4 root = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
        root = glm::scale(root, t.lossyScale());
        const Mat4 hips = glm::translate(root, Vec3(0, kHipY + bob, 0));
        // The legs hang from `hips` instead, so leaning does not tilt them.
        const Mat4 upper = hips * rotX(lean); // the body above the hips, leaning
        auto part = [&](int mesh, const Mat4& m, Color col) {
            DrawInstance inst;
            inst.model = m;
            // The parts are scaled unevenly, so normals need the inverse transpose to stay
            // perpendicular to their surfaces.
            inst.normal = glm::transpose(glm::inverse(glm::mat3(m)));
            inst.color = col;
            out.emplace_back(mesh, inst);
        };
        // Legs from the hips, swinging opposite each other; a shoe at each foot.
        for (int side = -1; side <= 1; side += 2) {
            // Climbing lengthens the step: at blend 1 the peak is 0.75 * 1.25, about 0.94 radians.
            const float a = swing * float(side) * (1 + 0.25f * std::max(blend, 0.0f));
            // Moved first and then turned, so the leg pivots at the hip and the shoe, placed in
            // the leg's space, swings with it.
            const Mat4 leg = glm::translate(hips, Vec3(0.055f * float(side), 0, 0)) * rotX(a);
            part(cylinder,
                 glm::scale(glm::translate(leg, Vec3(0, -0.12f, 0)), Vec3(0.085f, 0.25f, 0.085f)),
                 c.legs);
            part(cube,
                 glm::scale(glm::translate(leg, Vec3(0, -0.24f, 0.02f)), Vec3(0.09f, 0.05f, 0.14f)),
                 c.shoes);
        }
        // The dress from below the hips to the shoulders, and the shoulders.
        part(cone, glm::scale(glm::translate(upper, Vec3(0, 0.17f, 0)), Vec3(0.34f, 0.42f, 0.34f)),
             c.dress);
        part(cylinder,
             glm::scale(glm::translate(upper, Vec3(0, 0.3f, 0)), Vec3(0.18f, 0.14f, 0.15f)),
             c.dress);
        // Arms from the shoulders, swinging against the legs; a hand at each end.
        for (int side = -1; side <= 1; side += 2) {
            // Swings at 0.8 of the leg's angle with the opposite sign. The turn about z comes last
            // and tilts each arm 0.18 radians outward, clear of the dress.
            const Mat4 shoulder = glm::translate(upper, Vec3(0.1f * float(side), 0.35f, 0)) *
                                  rotX(-swing * float(side) * 0.8f) *
                                  glm::rotate(Mat4(1.0f), 0.18f * float(side), Vec3(0, 0, 1));
            part(
                cylinder,
                glm::scale(glm::translate(shoulder, Vec3(0, -0.1f, 0)), Vec3(0.055f, 0.2f, 0.055f)),
                c.dress);
            part(sphere, glm::scale(glm::translate(shoulder, Vec3(0, -0.21f, 0)), Vec3(0.065f)),
                 c.skin);
        }
        // Head, nose and eyes looking ahead, the hat on top.
        const Mat4 head = glm::translate(upper, Vec3(0, 0.5f, 0));
        // Built on `upper`, so the head and all that is placed from it follow the lean and the
        // bob.
        part(sphere, glm::scale(head, Vec3(0.26f)), c.skin);
        part(sphere, glm::scale(glm::translate(head, Vec3(0, -0.01f, 0.13f)), Vec3(0.055f)),
             c.skin);
        for (int side = -1; side <= 1; side += 2)
            part(sphere,
                 glm::scale(glm::translate(head, Vec3(0.05f * float(side), 0.03f, 0.115f)),
                            Vec3(0.035f)),
                 c.eyes);
        part(cone, glm::scale(glm::translate(head, Vec3(0, 0.18f, 0)), Vec3(0.22f, 0.24f, 0.22f)),
             c.hat);
    }
}

} // namespace qt::player
