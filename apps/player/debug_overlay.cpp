// Debug overlay drawing.
#include "player/debug_overlay.hpp"

#include "player/gl_renderer.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"

#include <cmath>

namespace qt::player {

void drawDebugShapes(Renderer& r, const Engine& e) {
    using K = DebugDraw::Shape::Kind;
    for (const DebugDraw::Shape& s : const_cast<Engine&>(e).debugDraw().shapes()) {
        switch (s.kind) {
        case K::Line:
            r.line(s.a, s.b, s.color);
            break;
        case K::Ray:
            r.line(s.a, s.a + s.b, s.color);
            break;
        case K::Sphere: {
            // Three great circles read as a sphere from any side.
            const float rad = s.b.x;
            const int n = 20;
            for (int axis = 0; axis < 3; ++axis)
                for (int i = 0; i < n; ++i) {
                    auto at = [&](int k) {
                        const float a = 6.2831853f * float(k) / n;
                        const float c = std::cos(a) * rad, d = std::sin(a) * rad;
                        return s.a + (axis == 0   ? Vec3(0, c, d)
                                      : axis == 1 ? Vec3(c, 0, d)
                                                  : Vec3(c, d, 0));
                    };
                    r.line(at(i), at(i + 1), s.color);
                }
            break;
        }
        }
    }
}

namespace {

// Wrap a long JSON line at commas so that the panel stays on screen.
std::vector<std::string> wrap(const std::string& s, std::size_t width) {
    std::vector<std::string> out;
    std::string line;
    for (char c : s) {
        line += c;
        if (line.size() >= width && (c == ',' || line.size() >= width + 20)) {
            out.push_back(line);
            line = "  ";
        }
    }
    if (!line.empty() && line != "  ") out.push_back(line);
    return out;
}

} // namespace

void drawFieldPanel(Renderer& r, Engine& e, Vec2 pointer) {
    const Vec2 screen = e.screenSize();
    std::vector<std::string> lines;
    Camera* cam = e.mainCamera();
    if (cam) {
        const Ray ray = cam->screenPointToRay(pointer, screen);
        if (auto hit = e.physics().raycast(ray.origin, ray.direction, kInfinity)) {
            GameObject& o = hit->collider->gameObject();
            lines.push_back((o.id.empty() ? o.path() : "@" + o.id) + "  \"" + o.name + "\"");
            for (const auto& c : o.components()) {
                const TypeInfo* info = c->typeInfo();
                if (!info || !info->constSelf) continue;
                Json j = info->dump(info->constSelf(c.get()));
                j["enabled"] = c->enabled;
                for (auto& l : wrap(info->name + " " + j.dump(), 96)) lines.push_back(l);
            }
        }
    }
    if (lines.empty()) lines.push_back("(nothing under the pointer)");
    lines.insert(lines.begin(), "F1 debug  scene " + e.activeSceneName() + " #" +
                                    std::to_string(e.activeSceneIndex()) + "  frame " +
                                    std::to_string(e.time().frame));
    const float size = 14, lineH = 17;
    const float h = lineH * float(lines.size()) + 12;
    r.rect(Vec4(8, screen.y - 8 - h, screen.x * 0.62f, h), Color(0.05f, 0.06f, 0.08f, 0.72f));
    float y = screen.y - 8 - 6 - size;
    for (const std::string& l : lines) {
        r.text(16, y, l, size, Color(0.9f, 0.95f, 0.9f, 1));
        y -= lineH;
    }
}

} // namespace qt::player
