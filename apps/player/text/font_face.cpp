// Font file reading and metrics through stb_truetype.
#include "player/text/font_face.hpp"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qt::player {

// Text becomes codepoints here, and codepoints become glyph indices, advances and widths in the
// font's own units. The FontFace constructor parses the file and tables the metrics of codepoints
// below kTabled; later ones are looked up in the font on demand. Widths are summed in font units
// and turned into pixels by scale, so one loaded face serves every size.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0)
            extra = 1, c = b & 0x1F;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, c = b & 0x0F;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, c = b & 0x07;
        // A stray continuation byte leaves extra at 0, and a sequence cut off by the end of the
        // string fails the length test; both count as malformed.
        bool ok = extra > 0 && i + extra < s.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            ok = (byte(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are malformed too.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 decode to 0, below the least value 0x80 for two bytes, and so are
        // refused.
        ok = ok && c >= kLeast[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(ok ? c : U'\uFFFD');
        // After a malformed byte only that byte is skipped, so valid text behind it survives: E2
        // 28 reads as U+FFFD and then '('.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

FontFace::FontFace(const std::filesystem::path& path) : info_(std::make_unique<stbtt_fontinfo>()) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error(path.string() + ": cannot read the font");
    // stb_truetype keeps a pointer into these bytes instead of copying them, so data_ must stay
    // unchanged as long as info_ is used.
    data_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info_.get(), data_.data(), offset))
        throw std::runtime_error(path.string() + ": not a TrueType font");
    int gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &gap);
    // scale divides by this span, so it must be positive.
    if (ascent_ - descent_ <= 0) throw std::runtime_error(path.string() + ": no vertical metrics");

    glyphs_.resize(kTabled);
    advances_.resize(kTabled);
    for (int c = 0; c < kTabled; ++c) {
        glyphs_[std::size_t(c)] = stbtt_FindGlyphIndex(info_.get(), c);
        int adv = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), glyphs_[std::size_t(c)], &adv, &bearing);
        advances_[std::size_t(c)] = adv;
    }
    // Indexed by first times kTabled plus second: 'A' (65) before 'V' (86) is entry 8406. Pairs
    // not filled below stay 0, meaning no kerning.
    kerning_.assign(std::size_t(kTabled) * kTabled, 0);
    // Pairs between printable characters only: control codes are never drawn.
    for (int a = 32; a < kTabled; ++a)
        for (int b = 32; b < kTabled; ++b)
            if (glyphs_[std::size_t(a)] && glyphs_[std::size_t(b)])
                kerning_[std::size_t(a) * kTabled + std::size_t(b)] =
                    short(stbtt_GetGlyphKernAdvance(info_.get(), glyphs_[std::size_t(a)],
                                                    glyphs_[std::size_t(b)]));
}

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to delete it.
FontFace::~FontFace() = default;

// Descent is negative in font units, so subtracting it adds the depth: 1500 and -500 at 20 pixels
// give 0.01.
float FontFace::scale(float pixelHeight) const {
    return pixelHeight / float(ascent_ - descent_);
}

// Index 0 is the font's missing glyph, which has relies on.
int FontFace::glyph(char32_t c) const {
    return c < char32_t(kTabled) ? glyphs_[c] : stbtt_FindGlyphIndex(info_.get(), int(c));
}

bool FontFace::has(char32_t c) const {
    return glyph(c) != 0;
}

int FontFace::advanceUnits(char32_t c, char32_t next) const {
    c = drawn(c);
    if (next) next = drawn(next);
    if (c < char32_t(kTabled) && next < char32_t(kTabled))
        return advances_[c] + (next ? kerning_[std::size_t(c) * kTabled + next] : 0);
    const int g = glyph(c);
    int adv = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), g, &adv, &bearing);
    return adv + (next ? stbtt_GetGlyphKernAdvance(info_.get(), g, glyph(next)) : 0);
}

// Whole units are summed and scaled once, so no rounding builds up per glyph. The last character
// gets no kerning.
float FontFace::width(const char32_t* begin, const char32_t* end, float pixelHeight) const {
    long units = 0;
    for (const char32_t* p = begin; p != end; ++p)
        units += advanceUnits(*p, p + 1 != end ? p[1] : 0);
    return float(units) * scale(pixelHeight);
}

float FontFace::width(std::string_view utf8, float pixelHeight) const {
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    return width(cps.data(), cps.data() + cps.size(), pixelHeight);
}

} // namespace qt::player
