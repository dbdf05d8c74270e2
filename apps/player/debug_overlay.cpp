// Debug overlay drawing.
#include "player/debug_overlay.hpp"

#include "player/gl_renderer.hpp"

#include "platform/engine.hpp"
#include "platform/pointer.hpp"
#include "platform/reflect_json.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {

// Core-profile GL has no wide lines: a line is a thin quad turned to face the camera.
void thickLine(Renderer& r, Vec3 a, Vec3 b, Vec3 viewDir, float width, Color c) {
    // The cross product is perpendicular to both the line and the view, so the quad's width lies
    // across the screen whichever way the line runs.
    Vec3 side = glm::cross(b - a, viewDir);
    const float len = glm::length(side);
    // The length is near zero when the ends coincide or the line runs straight along the view;
    // there is no side to widen towards, and the division below would blow up, so nothing is
    // drawn.
    if (len < 1e-6f) return;
    // Scaled to half the width, since the quad reaches this far to both sides of the line: 0.035
    // gives 0.0175 each way.
    side *= width * 0.5f / len;
    r.triangle(a - side, a + side, b + side, c);
    r.triangle(a - side, b + side, b - side, c);
}

} // namespace

// One view direction serves all the shapes, and its length does not affect the line width, as
// thickLine rescales the side vector.
void drawDebugShapes(Renderer& r, const DebugDraw& shapes, Vec3 viewDir) {
    using K = DebugDraw::Shape::Kind;
    const float w = 0.035f;
    for (const DebugDraw::Shape& s : shapes.shapes()) {
        // The meaning of `b` depends on the kind: the end point of a Line, an offset from `a` for
        // a Ray, and for a Sphere its x is the radius around `a`.
        switch (s.kind) {
        case K::Line:
            thickLine(r, s.a, s.b, viewDir, w, s.color);
            break;
        case K::Ray:
            thickLine(r, s.a, s.a + s.b, viewDir, w, s.color);
            break;
        case K::Sphere: {
            // Three great circles read as a sphere from any side.
            const float rad = s.b.x;
            const int n = 20;
            for (int axis = 0; axis < 3; ++axis)
                for (int i = 0; i < n; ++i) {
                    // `axis` is the coordinate held still, so axis 0 gives the circle in the yz
                    // plane. With k = n the angle is a full turn, which brings the last segment
                    // back to the first point.
                    auto at = [&](int k) {
                        const float a = 6.2831853f * float(k) / n;
                        const float c = std::cos(a) * rad, d = std::sin(a) * rad;
                        return s.a + (axis == 0   ? Vec3(0, c, d)
                                      : axis == 1 ? Vec3(c, 0, d)
                                                  : Vec3(c, d, 0));
                    };
                    thickLine(r, at(i), at(i + 1), viewDir, w * 0.6f, s.color);
                }
            break;
        }
        }
    }
}

namespace {

// Break a long JSON line to `maxWidth`, preferably after a comma, so that the panel stays on
// screen; continuation lines are indented.
std::vector<std::string> wrap(const FontFace& face, const std::string& s, float size,
                              float maxWidth) {
    const float indentWidth = face.width("  ", size);
    // A comma ends the line only within the last twelve digit widths; breaking at earlier ones
    // would leave many short lines.
    const float early = maxWidth - 12 * face.width("0", size); // where a comma may end a line
    std::vector<std::string> out;
    std::string line;
    float width = 0;
    for (char c : s) {
        const float w = face.width(std::string_view(&c, 1), size);
        // This is the hard break, taken before the character that would overflow. The size test
        // lets a line holding just the two-space indent take one character first, so even a tiny
        // maxWidth makes progress.
        if (width + w > maxWidth && line.size() > 2) {
            out.push_back(line);
            line = "  ";
            width = indentWidth;
        }
        line += c;
        width += w;
        if (c == ',' && width >= early) {
            out.push_back(line);
            line = "  ";
            width = indentWidth;
        }
    }
    // After a break on the final comma only the indent is left, and it is dropped. Empty input
    // gives no lines at all.
    if (!line.empty() && line != "  ") out.push_back(line);
    return out;
}

} // namespace

void drawFieldPanel(Renderer& r, Engine& e, Vec2 pointer) {
    const Vec2 screen = e.screenSize();
    const float size = 14, lineH = 17;
    // The 48 covers the text's start at x = 16 and the box's right padding with some to spare: a
    // 1280 wide screen wraps at 1232, and the box then ends at 1256.
    const float width = std::max(100.0f, screen.x - 48);
    std::vector<std::string> lines;
    if (auto hit = screenHit(e, pointer)) {
        GameObject& o = hit->collider->gameObject();
        lines.push_back((o.id.empty() ? o.path() : "@" + o.id) + "  \"" + o.name + "\"");
        for (const auto& c : o.components()) {
            const TypeInfo* info = c->typeInfo();
            // Components without type information or a constSelf accessor cannot be dumped, so the
            // panel passes over them.
            if (!info || !info->constSelf) continue;
            Json j = dumpObject(*info, info->constSelf(c.get()));
            j["enabled"] = c->enabled;
            for (auto& l : wrap(r.face(), info->name + " " + j.dump(), size, width))
                lines.push_back(l);
            if (!info->description.empty())
                for (auto& l : wrap(r.face(), "  " + info->description, size, width))
                    lines.push_back(l);
            // Who last changed the run-time state (a connection, a walk): where a fight shows.
            if (const std::string note = c->debugNote(); !note.empty())
                for (auto& l : wrap(r.face(), "  " + note, size, width)) lines.push_back(l);
        }
    }
    // This has to come before the header is inserted, or the list would never be empty and the
    // message never shown.
    if (lines.empty()) lines.push_back("(nothing under the pointer)");
    lines.insert(lines.begin(), "F1 debug  scene " + e.activeSceneName() + " #" +
                                    std::to_string(e.activeSceneIndex()) + "  frame " +
                                    std::to_string(e.time().frame));
    // The 12 is 6 of padding above and below; three lines make 3 * 17 + 12 = 63.
    const float h = lineH * float(lines.size()) + 12;
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, r.textWidth(l, size));
    r.rect(Vec4(8, screen.y - 8 - h, w + 16, h), Color(0.05f, 0.06f, 0.08f, 0.75f));
    // Lines run downwards from the top by lowering y. On a 720 high screen the box's top edge is
    // at 712 and the first line is at 692, the next at 675.
    float y = screen.y - 8 - 6 - size;
    for (const std::string& l : lines) {
        r.text(16, y, l, size, Color(0.9f, 0.95f, 0.9f, 1));
        y -= lineH;
    }
}

} // namespace qt::player
