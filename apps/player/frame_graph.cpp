// Frame-time readout drawing: one stacked bar per kept frame (logic, render, the rest of the
// frame), a line at one 60 Hz frame, and the means of the last second as text.
#include "player/frame_graph.hpp"

#include "player/frame/frame_times.hpp"
#include "player/gl_renderer.hpp"

#include <algorithm>
#include <cstdio>

namespace qt::player {

namespace {

const Color kLogic(0.35f, 0.75f, 0.95f, 1);
const Color kRender(0.95f, 0.65f, 0.3f, 1);
const Color kRest(0.55f, 0.58f, 0.62f, 0.8f);
const Color kInk(0.9f, 0.95f, 0.9f, 1);

} // namespace

void drawFrameGraph(Renderer& r, const FrameTimes& times, Vec2 screen) {
    const float barW = 1.5f, graphH = 72, size = 14, lineH = 17, pad = 8;
    const float graphW = barW * float(FrameTimes::kCapacity);
    // Two 60 Hz frames fill the graph; a longer frame is cut at the top.
    const float fullMs = 1000.0f / 30.0f;
    const float w = graphW + 2 * pad, h = graphH + 2 * lineH + 3 * pad;
    const float x0 = screen.x - 8 - w, y0 = 8;
    r.rect(Vec4(x0, y0, w, h), Color(0.05f, 0.06f, 0.08f, 0.75f));

    const float gx = x0 + pad, gy = y0 + pad;
    auto height = [&](float ms) { return std::min(ms, fullMs) / fullMs * graphH; };
    for (std::size_t i = 0; i < times.size(); ++i) {
        const FrameTimes::Sample& s = times.at(i);
        // Newest at the right edge.
        const float x = gx + graphW - barW * float(times.size() - i);
        const float logic = height(s.logicMs), render = height(s.logicMs + s.renderMs) - logic;
        const float rest = height(s.frameMs) - logic - render;
        r.rect(Vec4(x, gy, barW, logic), kLogic);
        r.rect(Vec4(x, gy + logic, barW, render), kRender);
        r.rect(Vec4(x, gy + logic + render, barW, rest), kRest);
    }
    r.rect(Vec4(gx, gy + height(1000.0f / 60.0f), graphW, 1), Color(1, 1, 1, 0.5f));

    // Means over the last second at 60 Hz: steady enough to read, quick to follow a change.
    const FrameTimes::Sample m = times.mean(60);
    char line[128];
    std::snprintf(line, sizeof line, "frame %.2f ms  (%.0f fps)  peak %.1f ms", double(m.frameMs),
                  m.frameMs > 0 ? 1000.0 / double(m.frameMs) : 0.0, double(times.peakFrameMs()));
    const float ty = gy + graphH + pad;
    r.text(gx, ty + lineH, line, size, kInk);
    std::snprintf(line, sizeof line, "logic %.2f ms", double(m.logicMs));
    r.rect(Vec4(gx, ty + 3, 10, 10), kLogic);
    r.text(gx + 14, ty, line, size, kInk);
    std::snprintf(line, sizeof line, "render %.2f ms", double(m.renderMs));
    const float rx = gx + graphW / 2;
    r.rect(Vec4(rx, ty + 3, 10, 10), kRender);
    r.text(rx + 14, ty, line, size, kInk);
}

} // namespace qt::player
