// Glyph packing and rasterising through stb_truetype's packer.
#include "player/text/glyph_atlas.hpp"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <stdexcept>

namespace qt::player {

namespace {

// Beyond ASCII and Latin-1: dashes, quotes, bullet, ellipsis, the replacement character.
constexpr int kMarks[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0xFFFD};
// Rows of full coverage above the glyphs, for solidUV (two, so that filtering stays inside).
constexpr int kSolidRows = 2;

} // namespace

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelHeight)
    : pixelHeight_(std::clamp(pixelHeight, 1, 512)), face_(&face) {
    // The three groups are appended in ascending order, which the binary search in find depends
    // on.
    for (char32_t c = 32; c < 127; ++c) codepoints_.push_back(c);
    for (char32_t c = 160; c < 256; ++c) codepoints_.push_back(c);
    for (int c : kMarks) codepoints_.push_back(char32_t(c));
    std::vector<int> asInt(codepoints_.begin(), codepoints_.end());
    std::vector<stbtt_packedchar> packed(codepoints_.size());
    stbtt_pack_range range{};
    // A positive size means ascender to descender in stb_truetype, the same measure as
    // FontFace::scale.
    range.font_size = float(pixelHeight_);
    range.array_of_unicode_codepoints = asInt.data();
    range.num_chars = int(asInt.size());
    range.chardata_for_range = packed.data();

    // A width that holds roughly a dozen glyphs a row; the height doubles until all fit.
    width_ = 64;
    while (width_ < pixelHeight_ * 12 && width_ < 2048) width_ *= 2;
    // A pixel height of 32 gives a width of 512; heights then run 64, 128 and so on up to 8192.
    // Each try starts from a cleared bitmap, so nothing remains of a failed packing.
    for (height_ = 64;; height_ *= 2) {
        if (height_ > 8192) throw std::runtime_error("glyph atlas: the font does not fit");
        pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
        stbtt_pack_context pc;
        // The packer gets the bitmap without its top rows, so its coordinates start kSolidRows
        // lower than the texture's.
        std::uint8_t* below = pixels_.data() + std::size_t(width_) * kSolidRows;
        if (!stbtt_PackBegin(&pc, below, width_, height_ - kSolidRows, width_, 1, nullptr))
            throw std::runtime_error("glyph atlas: out of memory");
        const int ok = stbtt_PackFontRanges(&pc, face.fontData(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    std::fill_n(pixels_.begin(), std::size_t(width_) * kSolidRows, std::uint8_t(255));
    // The middle of the first column, on the border between the two solid rows, so linear
    // filtering blends only full texels.
    solidUV_ = Vec2(0.5f / float(width_), 1.0f / float(height_));

    quads_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        GlyphQuad& q = quads_[i];
        q.x0 = p.xoff;
        q.y0 = p.yoff;
        q.x1 = p.xoff + float(p.x1 - p.x0);
        q.y1 = p.yoff + float(p.y1 - p.y0);
        // kSolidRows is added back to reach texture rows: a packed y of 10 in a height of 128
        // becomes 12/128.
        q.uv0 = Vec2(float(p.x0) / float(width_), float(p.y0 + kSolidRows) / float(height_));
        q.uv1 = Vec2(float(p.x1) / float(width_), float(p.y1 + kSolidRows) / float(height_));
    }
}

const GlyphQuad* GlyphAtlas::find(char32_t c) const {
    c = face_->drawn(c);
    const auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), c);
    if (it == codepoints_.end() || *it != c) return nullptr;
    return &quads_[std::size_t(it - codepoints_.begin())];
}

} // namespace qt::player
