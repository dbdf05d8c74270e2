// Line breaking, ellipsis, alignment and the screen's bounds.
#include "player/text/text_layout.hpp"

#include <algorithm>

namespace qt::player {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

float widthOf(const FontFace& face, const std::u32string& s, float size) {
    return face.width(s.data(), s.data() + s.size(), size);
}

// The longest head of `word` that fits with an ellipsis after it (the ellipsis alone, or nothing,
// when not even that fits).
std::u32string ellipsize(const FontFace& face, std::u32string word, float size, float maxWidth) {
    const char32_t mark = face.has(kEllipsis) ? kEllipsis : U'.';
    const std::u32string tail = mark == kEllipsis ? std::u32string(1, mark) : U"...";
    while (!word.empty() && widthOf(face, word + tail, size) > maxWidth) word.pop_back();
    std::u32string out = word + tail;
    return widthOf(face, out, size) <= maxWidth ? out : std::u32string();
}

} // namespace

std::vector<std::u32string> wrapText(const FontFace& face, std::string_view text, float size,
                                     float maxWidth) {
    const std::vector<char32_t> cps = decodeUtf8(text);
    std::vector<std::u32string> lines;
    // One pass: a word ends at a space or a newline, and a newline ends the paragraph (an empty
    // one is an empty line; a newline at the very end adds none). The spaces before a word stay
    // as written (a title's double space, an indent) unless the line breaks there.
    std::u32string line, gap, word;
    bool placed = false; // the paragraph has placed a word (perhaps a clipped one)
    auto placeWord = [&] {
        if (word.empty()) return;
        const bool freshLine = line.empty() && placed; // after a break: the gap goes with it
        std::u32string candidate = (freshLine ? std::u32string() : line + gap) + word;
        if (widthOf(face, candidate, size) <= maxWidth) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) lines.push_back(std::move(line));
            line.clear();
            if (widthOf(face, word, size) <= maxWidth)
                line = word;
            else
                lines.push_back(ellipsize(face, word, size, maxWidth));
        }
        placed = true;
        gap.clear();
        word.clear();
    };
    for (const char32_t c : cps) {
        if (c == U'\n') {
            placeWord();
            if (!line.empty() || !placed) lines.push_back(std::move(line));
            line.clear();
            gap.clear();
            placed = false;
        } else if (c == U' ' || c == U'\t' || c == U'\r') {
            placeWord();
            if (c != U'\r') gap += U' ';
        } else {
            word += c;
        }
    }
    placeWord();
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

float textHeight(const FontFace& face, std::string_view text, float size, float width) {
    if (width <= 0 || size <= 0) return 0;
    const std::size_t n = wrapText(face, text, size, width).size();
    return n == 0 ? 0 : float(n - 1) * face.lineHeight(size) + size;
}

TextBlock layoutText(const FontFace& face, std::string_view text, float size, Vec4 rect,
                     TextAlign align, Vec2 screen) {
    TextBlock block;
    block.size = size;
    const bool sized = rect.z > 0;
    const float left = std::max(rect.x, 0.0f);
    const float right = std::min(sized ? rect.x + rect.z : screen.x, screen.x);
    if (right - left <= 0 || size <= 0) return block;
    if (!sized) align = TextAlign::Left;

    const std::vector<std::u32string> lines = wrapText(face, text, size, right - left);
    if (lines.empty()) return block;
    const float step = face.lineHeight(size);
    const float height = float(lines.size() - 1) * step + size; // as textHeight gives it
    // The block's top: centred on the rect, then moved down off the top edge or up off the bottom
    // one (the top wins when the block is taller than the screen).
    float top = rect.y + rect.w / 2 + height / 2;
    top = std::max(top, height);
    top = std::min(top, screen.y);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const float bottom = top - float(n) * step - size;
        if (bottom < 0) break;
        TextLine l;
        l.width = widthOf(face, lines[n], size);
        l.x = align == TextAlign::Left    ? left
              : align == TextAlign::Right ? right - l.width
                                          : left + (right - left - l.width) / 2;
        l.bottom = bottom;
        l.text = lines[n];
        block.lines.push_back(std::move(l));
    }
    return block;
}

} // namespace qt::player
