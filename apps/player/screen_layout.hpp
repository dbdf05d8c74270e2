// How the game's reference screen meets a window of any shape (a phone held either way, a
// resized desktop window): the 3D view keeps the whole reference screen in view with the sky
// to every edge (no bars), and the UI is anchored to the window's edges at a scale that keeps
// it usable. A window of the reference's own aspect gets exactly the reference screen, scaled.
#pragma once

#include "player/gl_renderer.hpp"

#include "platform/math.hpp"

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

    /// Where a UI element's rect (reference pixels) goes in UI units. Horizontally it keeps to
    /// the left, middle or right third it sits in; vertically it keeps to the top or bottom
    /// edge it touches, else the middle; a rect spanning the reference screen spans the window.
    /// Text rects are narrowed to stay inside the window, so their lines wrap there.
    Vec4 place(Vec4 rect, bool text) const;
    /// A drawable pixel (origin top left, as the window reports it) in UI units.
    Vec2 toUi(Vec2 drawablePixel) const;
    /// A UI unit point in drawable pixels (origin top left).
    Vec2 fromUi(Vec2 ui) const;
};

/// The layout for a window of `windowW` × `windowH` drawable pixels.
ScreenLayout layoutScreen(int windowW, int windowH, Vec2 reference);

} // namespace qt::player
