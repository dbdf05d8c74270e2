// The placing of the 3D view and the anchoring of the UI for any window shape.
#include "player/screen_layout.hpp"

#include <algorithm>
#include <cmath>

namespace qt::player {

namespace {
// The UI is laid out for at least this many reference pixels across: the menu column at the
// left fits in that, and on an upright phone the scale it gives makes its buttons a fingertip
// high. Wider panels are fitted to the window as a whole (UiLayer).
constexpr float kUiMinWidth = 480.0f;
// A rect this close to a reference edge (pixels) keeps to that edge of the window.
constexpr float kEdge = 40.0f;
// Room left round the level's box, as a share of its size on each side.
constexpr float kLevelMargin = 0.06f;

// Where a view of `view` pixels starts on a window of `window` pixels so that the reference
// point `centre` (already scaled) sits in the window's middle: a view larger than the window
// still covers all of it, a smaller one stays wholly inside it.
float placeView(float window, float view, float centre) {
    const float lo = std::min(0.0f, window - view), hi = std::max(0.0f, window - view);
    return std::clamp(window * 0.5f - centre, lo, hi);
}
} // namespace

ScreenLayout layoutScreen(int windowW, int windowH, Vec2 reference, const LayoutNeeds& needs) {
    const std::optional<Vec4>& level = needs.level;
    ScreenLayout l;
    l.windowW = std::max(windowW, 1);
    l.windowH = std::max(windowH, 1);
    l.reference = reference;
    const float ww = float(l.windowW), wh = float(l.windowH);
    const float fit = std::min(ww / reference.x, wh / reference.y); // whole reference in view

    // The 3D view: the level's box as large as the window takes it, centred, but never smaller
    // than the whole reference screen in view nor larger than the reference covering the window.
    // On a window of the reference's shape both bounds are the same: the designer's framing.
    // Elsewhere (a phone held upright) the level fills the window rather than a strip of it.
    const float cover = std::max(ww / reference.x, wh / reference.y);
    float scale = fit;
    Vec2 centre = reference * 0.5f;
    if (level) {
        const Vec2 size(level->z - level->x, level->w - level->y);
        const Vec2 framed = size * (1.0f + 2.0f * kLevelMargin);
        if (framed.x > 0 && framed.y > 0)
            scale = std::clamp(std::min(ww / framed.x, wh / framed.y), fit, cover);
        centre = Vec2(level->x + level->z, level->y + level->w) * 0.5f;
    }
    const float w = reference.x * scale, h = reference.y * scale;
    l.world = Viewport{int(std::lround(placeView(ww, w, centre.x * scale))),
                       int(std::lround(placeView(wh, h, centre.y * scale))),
                       std::max(int(std::lround(w)), 1), std::max(int(std::lround(h)), 1)};

    // The UI, laid out in the safe area: the reference scale when that has the reference's
    // shape; on a narrow one, as large as kUiMinWidth units across allows, without losing the
    // full height.
    const Vec4 in(std::max(needs.insets.x, 0.0f), std::max(needs.insets.y, 0.0f),
                  std::max(needs.insets.z, 0.0f), std::max(needs.insets.w, 0.0f));
    const float sw = std::max(ww - in.x - in.z, 1.0f), sh = std::max(wh - in.y - in.w, 1.0f);
    const float safeFit = std::min(sw / reference.x, sh / reference.y);
    l.uiScale = std::max(safeFit, std::min(sw / kUiMinWidth, sh / reference.y));
    l.uiSize = Vec2(ww / l.uiScale, wh / l.uiScale);
    l.safe = Vec4(in.x, in.w, sw, sh) / l.uiScale;
    l.minTouch = std::max(needs.minTouch, 0.0f) / l.uiScale;
    l.minText = std::max(needs.minText, 0.0f) / l.uiScale;
    return l;
}

Vec4 ScreenLayout::place(Vec4 r, bool text) const {
    const Vec2 ref = reference, ui = uiSize;
    // Anchored rects keep to the safe area's edges; spanning ones (a shade, a full-screen
    // button) cover the whole window, under a notch too.
    const Vec2 at(safe.x, safe.y), area(safe.z, safe.w);
    Vec4 out = r;
    // Horizontal: spanning rects stretch; otherwise by the third the centre is in.
    if (r.x <= kEdge && r.x + r.z >= ref.x - kEdge) {
        out.x = r.x;
        out.z = r.z + (ui.x - ref.x);
    } else {
        // A rect keeps to its side, but on a window too narrow for its margins it never sits
        // nearer the far edge than its own: it is centred (a left column on an upright phone).
        const float cx = r.x + r.z * 0.5f, centred = std::max((area.x - r.z) * 0.5f, 0.0f);
        if (cx > ref.x * 2.0f / 3.0f)
            out.x = at.x + std::max(r.x + (area.x - ref.x), centred);
        else if (cx >= ref.x / 3.0f)
            out.x = at.x + r.x + (area.x - ref.x) * 0.5f;
        else
            out.x = at.x + std::min(r.x, centred);
    }
    // Vertical: spanning rects stretch; rects at the top or bottom edge keep to it; the rest
    // moves with the middle.
    if (r.y <= kEdge && r.y + r.w >= ref.y - kEdge) {
        out.w = r.w + (ui.y - ref.y);
    } else if (r.y + r.w >= ref.y - kEdge) {
        out.y = at.y + r.y + (area.y - ref.y);
    } else if (r.y > kEdge) {
        out.y = at.y + r.y + (area.y - ref.y) * 0.5f;
    } else {
        out.y = at.y + r.y;
    }
    if (text) {
        // Lines wrap inside the safe area rather than run off it.
        const float margin = std::min(kEdge * 0.5f, area.x * 0.05f);
        const float left = std::max(out.x, at.x + margin);
        const float right = std::min(out.x + out.z, at.x + area.x - margin);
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
