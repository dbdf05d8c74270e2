// Text layout in reference pixels: lines broken between words to a width, a word too wide for a
// whole line cut with an ellipsis, lines aligned in a rect and the block kept on the screen.
// Pure arithmetic over the face's metrics, so that it runs (and is tested) without GL.
#pragma once

#include "platform/math.hpp"
#include "platform/ui.hpp"
#include "player/text/font_face.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qt::player {

/// Lines of `text` at pixel height `size`, none wider than `maxWidth`: broken at newlines, then
/// between words (the spaces at a break are dropped); a word wider than `maxWidth` on its own is
/// cut and ends in an ellipsis.
std::vector<std::u32string> wrapText(const FontFace& face, std::string_view text, float size,
                                     float maxWidth);

struct TextLine {
    std::u32string text; // what is drawn, the ellipsis included
    float x = 0;         // left end of the line
    float bottom = 0;    // bottom of the line's box (the descenders' depth below the baseline)
    float width = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    float size = 0; // pixel height of each line's box (ascender to descender)
};

/// A UI Text's lines in `rect` on a screen of `screen` reference pixels (origin bottom left):
/// wrapped to the part of the rect on the screen (from rect.x to the screen's edge when the rect
/// has no width; such a rect's lines start at rect.x whatever the alignment), aligned in it, the
/// block centred on the rect's middle and moved onto the screen; lines that still fall off it are
/// left out.
TextBlock layoutText(const FontFace& face, std::string_view text, float size, Vec4 rect,
                     TextAlign align, Vec2 screen);

/// The height of the block layoutText sets `text` in at `size`, wrapped to `width` (0 when
/// nothing shows).
float textHeight(const FontFace& face, std::string_view text, float size, float width);

} // namespace qt::player
