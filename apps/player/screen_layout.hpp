// How the game's reference screen meets a window of any shape (a phone held either way, a
// resized desktop window): the 3D view frames the level (the box its meshes take on the
// reference screen) as large as the window allows, with the sky to every edge (no bars), and the
// UI is anchored to the window's edges at a scale that keeps it usable. A window of the
// reference's own aspect gets exactly the reference screen, scaled.
#pragma once

#include "player/gl_renderer.hpp"

#include "platform/math.hpp"

#include <optional>

namespace qt::player {

struct ScreenLayout {
    int windowW = 1, windowH = 1; // drawable pixels
    Vec2 reference{1280, 720};    // the engine's reference screen
    /// Where the reference screen lies for the 3D view, in drawable pixels (origin bottom left).
    Viewport world;
    /// Drawable pixels per UI unit; the window is uiSize units (origin bottom left). UI rects
    /// are in reference pixels and keep their size in UI units.
    float uiScale = 1;
    Vec2 uiSize{1280, 720};
    /// The safe area in UI units (x, y, width, height; origin bottom left): the window less a
    /// phone's notch, rounded corners and home bar. Anchored UI keeps inside it.
    Vec4 safe{0, 0, 1280, 720};
    /// The least width and height of a touch target in UI units (0: none).
    float minTouch = 0;
    /// The least height text is set at, in UI units (0: as designed).
    float minText = 0;

    /// Where a UI element's rect (reference pixels) goes in UI units. Horizontally it keeps to
    /// the left, middle or right third it sits in; vertically it keeps to the top or bottom
    /// edge it touches, else the middle (both within the safe area); a rect spanning the
    /// reference screen spans the whole window. Text rects are narrowed to stay inside the safe
    /// area, so their lines wrap there.
    Vec4 place(Vec4 rect, bool text) const;
    /// A drawable pixel (origin top left, as the window reports it) in UI units.
    Vec2 toUi(Vec2 drawablePixel) const;
    /// A UI unit point in drawable pixels (origin top left).
    Vec2 fromUi(Vec2 ui) const;
};

/// What the window asks of the layout besides its size, in drawable pixels.
struct LayoutNeeds {
    /// The level's box on the reference screen (min x, min y, max x, max y), when there is one
    /// to frame.
    std::optional<Vec4> level;
    /// Safe-area insets: left, top, right, bottom.
    Vec4 insets{0, 0, 0, 0};
    /// The least size of a touch target (0: none).
    float minTouch = 0;
    /// The least size of text (0: as designed).
    float minText = 0;
};

/// The layout for a window of `windowW` × `windowH` drawable pixels.
ScreenLayout layoutScreen(int windowW, int windowH, Vec2 reference, const LayoutNeeds& needs = {});

} // namespace qt::player
