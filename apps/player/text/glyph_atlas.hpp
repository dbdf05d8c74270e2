// One size of the face rasterised into a coverage bitmap (one byte a texel) with every glyph
// the game draws: ASCII, Latin-1 and the common typographic marks. Built once per pixel size;
// the renderer uploads the bitmap as a texture and draws glyphs as quads from it.
#pragma once

#include "platform/math.hpp"
#include "player/text/font_face.hpp"

#include <cstdint>
#include <vector>

namespace qt::player {

struct GlyphQuad {
    // The glyph's box relative to the pen on the baseline, in texels (y down, as in the bitmap):
    // x0 < x1, y0 < y1, y1 > 0 for a glyph with a descender.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Its place in the bitmap, 0..1.
    Vec2 uv0{0}, uv1{0};
};

class GlyphAtlas {
  public:
    /// Rasterise `face` at `pixelHeight` (ascender to descender, in texels).
    GlyphAtlas(const FontFace& face, int pixelHeight);

    int pixelHeight() const { return pixelHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Coverage, top row first; empty after releasePixels.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Drop the bitmap once it lives on the GPU.
    void releasePixels() { std::vector<std::uint8_t>().swap(pixels_); }
    /// The glyph for `c` (the face's stand-in when it has none), or nullptr outside the set.
    const GlyphQuad* find(char32_t c) const;
    /// A texel that is fully covered: solid shapes drawn through the same texture sample it.
    Vec2 solidUV() const { return solidUV_; }

  private:
    int pixelHeight_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<char32_t> codepoints_; // ascending, parallel to quads_
    std::vector<GlyphQuad> quads_;
    Vec2 solidUV_{0};
    const FontFace* face_ = nullptr;
};

} // namespace qt::player
