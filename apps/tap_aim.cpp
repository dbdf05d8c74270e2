// A tap's aim on an object: its aim point when that is plainly on the object, else the middle of
// what shows of it, found by casting the tap's own ray over the object's box on the screen.
//
// Why: a block's walk point (the middle of its top) can lie exactly on the outline of a block in
// front of it; level 1's goal block sits so behind the last stair. A tap aimed there lands on
// either block by a fraction of a pixel, and a touch screen reports whole CSS pixels.
#include "tap_aim.hpp"

#include "subjects.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/physics.hpp"
#include "platform/pointer.hpp"
#include "platform/transform.hpp"

#include <algorithm>
#include <vector>

namespace qt::runner {

namespace {

/// The most samples across the object's screen box each way (about ten thousand rays at most).
constexpr int kCells = 96;

bool within(const GameObject& o, const GameObject& part) {
    for (const Transform* t = &part.transform(); t; t = t->parent())
        if (&t->gameObject() == &o) return true;
    return false;
}

bool hitsAt(const Engine& e, const GameObject& o, Vec2 p) {
    const auto hit = screenHit(e, p);
    return hit && within(o, hit->collider->gameObject());
}

struct ScreenBox {
    const Camera& cam;
    Vec2 screen;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};

    void add(Vec3 world) {
        const Vec3 s = cam.worldToScreenPoint(world, screen);
        if (!cam.orthographic && s.z <= 0.0f) return; // behind the eye
        lo = Vec2(std::min(lo.x, s.x), std::min(lo.y, s.y));
        hi = Vec2(std::max(hi.x, s.x), std::max(hi.y, s.y));
    }
    // The colliders a tap can hit on `t` and below it.
    void visit(const Transform& t) {
        const GameObject& g = t.gameObject();
        if (!g.activeInHierarchy()) return;
        for (const auto& c : g.components()) {
            const auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col || !col->isEnabled() || col->isTrigger) continue;
            if (const auto* box = dynamic_cast<const BoxCollider*>(col)) {
                for (int i = 0; i < 8; ++i) {
                    const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                      (i & 4) ? 0.5f : -0.5f);
                    add(t.transformPoint(box->center + corner * box->size));
                }
            } else if (const auto* ball = dynamic_cast<const SphereCollider*>(col)) {
                const Vec3 s = glm::abs(t.lossyScale());
                const float r = ball->radius * std::max({s.x, s.y, s.z});
                const Vec3 mid = t.transformPoint(ball->center);
                for (int i = 0; i < 8; ++i)
                    add(mid + Vec3((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r));
            }
        }
        for (const Transform* ch : t.children()) visit(*ch);
    }
};

} // namespace

Vec2 tapAim(const Engine& e, const Camera& cam, const GameObject& o) {
    const Vec2 screen = e.screenSize();
    const Vec3 s = cam.worldToScreenPoint(aimPoint(o), screen);
    const Vec2 seed(s.x, s.y);
    // Plainly on the object: the point and a ring round it all hit it. The ring's directions are
    // written out, so that every build (native, web) casts the very same rays.
    constexpr float h = 0.70710678f;
    static constexpr float ring[8][2] = {{1, 0},  {h, h},   {0, 1},  {-h, h},
                                         {-1, 0}, {-h, -h}, {0, -1}, {h, -h}};
    bool clear = hitsAt(e, o, seed);
    for (int i = 0; clear && i < 8; ++i)
        clear = hitsAt(e, o, seed + kTapClearance * Vec2(ring[i][0], ring[i][1]));
    if (clear) return seed;

    ScreenBox box{cam, screen};
    box.visit(o.transform());
    const Vec2 lo = glm::max(box.lo, Vec2(0)), hi = glm::min(box.hi, screen);
    if (!(hi.x > lo.x && hi.y > lo.y)) return seed;
    const float step = std::max(1.0f, std::max(hi.x - lo.x, hi.y - lo.y) / float(kCells));
    // Samples on a grid with a border of misses round it; each hit holds its distance in cells
    // to the nearest miss (8-neighbour), found in two sweeps.
    const int nx = int((hi.x - lo.x) / step) + 3, ny = int((hi.y - lo.y) / step) + 3;
    const int far = nx + ny;
    std::vector<int> d(std::size_t(nx) * std::size_t(ny), 0);
    const auto at = [&](int x, int y) -> int& {
        return d[std::size_t(y) * std::size_t(nx) + std::size_t(x)];
    };
    const auto point = [&](int x, int y) {
        return lo + Vec2(float(x - 1) * step, float(y - 1) * step);
    };
    bool any = false;
    for (int y = 1; y < ny - 1; ++y)
        for (int x = 1; x < nx - 1; ++x)
            if (hitsAt(e, o, point(x, y))) {
                at(x, y) = far;
                any = true;
            }
    if (!any) return seed;
    for (int y = 1; y < ny - 1; ++y)
        for (int x = 1; x < nx - 1; ++x)
            if (at(x, y))
                at(x, y) = std::min({at(x, y), at(x - 1, y) + 1, at(x - 1, y - 1) + 1,
                                     at(x, y - 1) + 1, at(x + 1, y - 1) + 1});
    for (int y = ny - 2; y >= 1; --y)
        for (int x = nx - 2; x >= 1; --x)
            if (at(x, y))
                at(x, y) = std::min({at(x, y), at(x + 1, y) + 1, at(x + 1, y + 1) + 1,
                                     at(x, y + 1) + 1, at(x - 1, y + 1) + 1});
    Vec2 best = seed;
    int bestDepth = 0;
    float bestGap = 0;
    for (int y = 1; y < ny - 1; ++y)
        for (int x = 1; x < nx - 1; ++x) {
            const int depth = at(x, y);
            if (depth == 0 || depth < bestDepth) continue;
            const Vec2 p = point(x, y);
            const float gap = glm::dot(p - seed, p - seed);
            if (depth > bestDepth || gap < bestGap) {
                best = p;
                bestDepth = depth;
                bestGap = gap;
            }
        }
    return best;
}

} // namespace qt::runner
