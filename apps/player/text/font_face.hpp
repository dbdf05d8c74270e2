// A TrueType face read once from its file: vertical metrics, advances and pair kerning at any
// pixel size, for layout and for the glyph atlases. No GL here, so layout is testable headless.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace qt::player {

/// Codepoints of a UTF-8 string; a malformed byte reads as U+FFFD (so it is drawn, not dropped).
std::vector<char32_t> decodeUtf8(std::string_view s);

class FontFace {
  public:
    /// Read and parse the font file. Throws std::runtime_error naming the file when it cannot be
    /// read or is not a TrueType font.
    explicit FontFace(const std::filesystem::path& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Font units to pixels for a face whose ascender to descender spans `pixelHeight`.
    float scale(float pixelHeight) const;
    /// Above and below the baseline (descent as a positive depth), in pixels at `pixelHeight`.
    float ascent(float pixelHeight) const { return float(ascent_) * scale(pixelHeight); }
    float descent(float pixelHeight) const { return float(-descent_) * scale(pixelHeight); }
    /// Baseline to baseline.
    float lineHeight(float pixelHeight) const { return pixelHeight * 1.2f; }

    /// Does the face have a glyph for `c`? (Missing ones are drawn as '?'.)
    bool has(char32_t c) const;
    /// `c` itself when the face has it, otherwise the stand-in drawn for it.
    char32_t drawn(char32_t c) const { return has(c) ? c : U'?'; }
    /// Pen advance of `c` followed by `next` (0 for none), kerning included, in font units.
    int advanceUnits(char32_t c, char32_t next) const;
    /// Width of a run of codepoints at `pixelHeight`.
    float width(const char32_t* begin, const char32_t* end, float pixelHeight) const;
    float width(std::string_view utf8, float pixelHeight) const;

    /// The font file's bytes, for rasterising.
    const unsigned char* fontData() const { return data_.data(); }

  private:
    int glyph(char32_t c) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0;
    // ASCII is nearly all of the game's text: its glyph indices, advances and pair kerning are
    // tabled once at load (kerning lookups walk the font's tables).
    static constexpr int kTabled = 128;
    std::vector<int> glyphs_, advances_;
    std::vector<short> kerning_; // kTabled × kTabled
};

} // namespace qt::player
