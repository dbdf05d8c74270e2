// The tap marker: a glowing ring on the tapped block, warm white, or red and struck through
// where no way leads. The drag rings: a faint ring round each part a drag turns, with arrows the
// way it turns, and a ring with a grip on each handle a drag slides.
#include "player/touch_marks_draw.hpp"

#include "player/frame/touch_marks.hpp"
#include "player/gl_renderer.hpp"

#include "platform/camera.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {

constexpr int kSegments = 48;
constexpr float kTau = 6.2831853f;

// Two unit vectors across `axis` (and across each other).
void basis(Vec3 axis, Vec3& u, Vec3& v) {
    const Vec3 n = glm::normalize(axis);
    const Vec3 other = std::abs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    u = glm::normalize(glm::cross(n, other));
    v = glm::cross(n, u);
}

void annulus(Renderer& r, Vec3 c, Vec3 u, Vec3 v, float inner, float outer, Color col) {
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = kTau * float(i) / kSegments, a1 = kTau * float(i + 1) / kSegments;
        const Vec3 d0 = u * std::cos(a0) + v * std::sin(a0),
                   d1 = u * std::cos(a1) + v * std::sin(a1);
        r.triangle(c + d0 * inner, c + d0 * outer, c + d1 * outer, col);
        r.triangle(c + d0 * inner, c + d1 * outer, c + d1 * inner, col);
    }
}

// A light ring with a faint dark edge either side, so that it reads on pale blocks and sky alike.
void outlinedAnnulus(Renderer& r, Vec3 c, Vec3 u, Vec3 v, float inner, float outer, Color col) {
    const float edge = (outer - inner) * 0.35f;
    annulus(r, c, u, v, std::max(inner - edge, 0.0f), outer + edge,
            Color(0.12f, 0.13f, 0.17f, 0.3f * col.a));
    annulus(r, c, u, v, inner, outer, col);
}

void disc(Renderer& r, Vec3 c, Vec3 u, Vec3 v, float radius, Color col) {
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = kTau * float(i) / kSegments, a1 = kTau * float(i + 1) / kSegments;
        r.triangle(c, c + (u * std::cos(a0) + v * std::sin(a0)) * radius,
                   c + (u * std::cos(a1) + v * std::sin(a1)) * radius, col);
    }
}

// An arrowhead on the ring at angle `a`, pointing the way the angle grows.
void arrow(Renderer& r, Vec3 c, Vec3 u, Vec3 v, float radius, float a, float size, Color col) {
    const Vec3 out = u * std::cos(a) + v * std::sin(a), along = -u * std::sin(a) + v * std::cos(a);
    const Vec3 at = c + out * radius;
    r.triangle(at + along * size, at - along * size * 0.6f + out * size * 0.8f,
               at - along * size * 0.6f - out * size * 0.8f, col);
}

} // namespace

void drawTapMarks(Renderer& r, const TouchMarks& marks, const Camera& cam) {
    const Vec3 up(0, 1, 0);
    Vec3 u, v;
    basis(up, u, v);
    // The bar of the "no" form runs corner to corner as the camera sees the block.
    Vec3 right = cam.transform().right();
    right.y = 0;
    right = glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3(1, 0, 0);
    const Vec3 across = glm::cross(up, right);
    const Vec3 bar = glm::normalize(right + across), barSide = glm::normalize(right - across);
    for (const TouchMarks::Tap& t : marks.taps()) {
        const float g = t.glow;
        if (t.unreachable) {
            const Color red(0.92f, 0.3f, 0.27f, g);
            annulus(r, t.at, u, v, t.radius * 0.7f, t.radius, red);
            const float half = t.radius * 0.72f, w = t.radius * 0.13f;
            r.triangle(t.at - bar * half - barSide * w, t.at + bar * half - barSide * w,
                       t.at + bar * half + barSide * w, red);
            r.triangle(t.at - bar * half - barSide * w, t.at + bar * half + barSide * w,
                       t.at - bar * half + barSide * w, red);
        } else {
            disc(r, t.at, u, v, t.radius * 0.7f, Color(1.0f, 0.98f, 0.9f, 0.3f * g));
            outlinedAnnulus(r, t.at, u, v, t.radius * 0.7f, t.radius,
                            Color(1.0f, 0.98f, 0.9f, 0.95f * g));
        }
    }
}

void drawDragRings(Renderer& r, const TouchMarks& marks, const Camera& cam) {
    const Vec3 view = cam.transform().forward();
    for (const TouchMarks::Ring& ring : marks.rings()) {
        Vec3 u, v;
        basis(ring.slides ? view : ring.axis, u, v);
        const Color col(1.0f, 1.0f, 1.0f, 0.6f * ring.strength);
        const float w = ring.slides ? 0.05f : 0.06f;
        outlinedAnnulus(r, ring.centre, u, v, ring.radius - w, ring.radius, col);
        if (ring.slides) {
            disc(r, ring.centre, u, v, ring.radius * 0.3f, col);
            continue;
        }
        for (float a : {0.0f, kTau / 3, 2 * kTau / 3})
            arrow(r, ring.centre, u, v, ring.radius - w * 0.5f, a, 0.16f, col);
    }
}

} // namespace qt::player
