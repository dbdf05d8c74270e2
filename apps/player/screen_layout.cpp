// The placing of the 3D view and the anchoring of the UI for any window shape.
#include "player/screen_layout.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {
// The UI is laid out for at least this many reference pixels across: the menu column and a
// centred panel fit side by side in that, and on a narrow phone the scale it gives keeps buttons
// far larger than the letterboxed reference screen would.
constexpr float kUiMinWidth = 800.0f;
// A rect this close to a reference edge (pixels) keeps to that edge of the window.
constexpr float kEdge = 40.0f;
} // namespace

ScreenLayout layoutScreen(int windowW, int windowH, Vec2 reference) {
    ScreenLayout l;
    l.windowW = std::max(windowW, 1);
    l.windowH = std::max(windowH, 1);
    l.reference = reference;
    const float ww = float(l.windowW), wh = float(l.windowH);
    const float fit = std::min(ww / reference.x, wh / reference.y); // whole reference in view

    // The 3D view: the whole reference screen in view, centred; the sky fills the rest.
    const float w = reference.x * fit, h = reference.y * fit;
    l.world = Viewport{int(std::lround((ww - w) * 0.5f)), int(std::lround((wh - h) * 0.5f)),
                       std::max(int(std::lround(w)), 1), std::max(int(std::lround(h)), 1)};

    // The UI: the reference scale when the window has the reference's shape; on a narrow
    // window, as large as kUiMinWidth units across allows, without losing the full height.
    l.uiScale = std::max(fit, std::min(ww / kUiMinWidth, wh / reference.y));
    l.uiSize = Vec2(ww / l.uiScale, wh / l.uiScale);
    return l;
}

Vec4 ScreenLayout::place(Vec4 r, bool text) const {
    const Vec2 ref = reference, ui = uiSize;
    Vec4 out = r;
    // Horizontal: spanning rects stretch; otherwise by the third the centre is in.
    if (r.x <= kEdge && r.x + r.z >= ref.x - kEdge) {
        out.x = r.x;
        out.z = r.z + (ui.x - ref.x);
    } else {
        const float cx = r.x + r.z * 0.5f;
        if (cx > ref.x * 2.0f / 3.0f)
            out.x = r.x + (ui.x - ref.x);
        else if (cx >= ref.x / 3.0f)
            out.x = r.x + (ui.x - ref.x) * 0.5f;
    }
    // Vertical: spanning rects stretch; rects at the top or bottom edge keep to it; the rest
    // moves with the middle.
    if (r.y <= kEdge && r.y + r.w >= ref.y - kEdge) {
        out.w = r.w + (ui.y - ref.y);
    } else if (r.y + r.w >= ref.y - kEdge) {
        out.y = r.y + (ui.y - ref.y);
    } else if (r.y > kEdge) {
        out.y = r.y + (ui.y - ref.y) * 0.5f;
    }
    if (text) {
        // Lines wrap inside the window rather than run off it.
        const float margin = std::min(kEdge * 0.5f, ui.x * 0.05f);
        const float left = std::max(out.x, margin), right = std::min(out.x + out.z, ui.x - margin);
        if (right > left) {
            out.x = left;
            out.z = right - left;
        }
    }
    return out;
}

Vec2 ScreenLayout::toUi(Vec2 p) const {
    return Vec2(p.x / uiScale, (float(windowH) - p.y) / uiScale);
}

Vec2 ScreenLayout::fromUi(Vec2 ui) const {
    return Vec2(ui.x * uiScale, float(windowH) - ui.y * uiScale);
}

} // namespace qt::player
