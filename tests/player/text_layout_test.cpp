// Text layout with the game's own face: the long hints of the levels wrap inside their rect and
// the screen and read whole, as tall as textHeight says; breaks, ellipses, alignment and the
// screen's edges.
#include "player/text/text_layout.hpp"

#include "support/game_font.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace qt::player {
namespace {

namespace fs = std::filesystem;

// Measures already decoded text with the same face that the layout calls are given, so a line's
// stored width can be checked against it.
float widthOf(const std::u32string& s, float size) {
    return gameFont().width(s.data(), s.data() + s.size(), size);
}

// Turns laid out code points back into bytes so they can be compared with the scene's text. It has
// one, two and three byte forms, which reach up to U+FFFF.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            // U+2026 becomes E2 80 A6: the top four bits give 2, the middle six 0 and the low six
            // 0x26.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The rect is x, y, width, height with y growing upwards, as in the scene file.
struct Hint {
    std::string text;
    float size;
    Vec4 rect;
};

// The longest Text of a bundled level: its hint line.
Hint longestText(const std::string& scene) {
    std::ifstream f(fs::path(QT_SOURCE_DIR) / "content/scenes" / scene);
    const nlohmann::json doc = nlohmann::json::parse(f);
    // Starting from an empty text lets the first non-empty Text win. Lengths are in bytes, and on
    // a tie the earlier one stays. A scene without any Text returns this empty hint, which the
    // caller's length check rejects.
    Hint best{"", 0, Vec4(0)};
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        // The default empty array lets an object without components or children pass through the
        // walk.
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "Text" &&
                c["text"].get<std::string>().size() > best.text.size()) {
                const auto& r = c["rect"];
                best = {c["text"], c.value("fontSize", 24.0f),
                        Vec4(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                             r[3].get<float>())};
            }
        for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch);
    };
    for (const auto& o : doc["objects"]) walk(o);
    return best;
}

TEST(TextLayout, LongHintsWrapInsideTheirRectAndTheScreenAndReadWhole) {
    for (const char* scene : {"level_2.scene.json", "level_3.scene.json"}) {
        const Hint hint = longestText(scene);
        ASSERT_GT(hint.text.size(), 50u) << scene;
        std::size_t previousLines = 0;
        // As designed on the 1280 × 720 screen, then in ever narrower rects and screens (a phone
        // held upright is 405 reference pixels wide at this height).
        for (const auto& [width, screen] :
             {std::pair{hint.rect.z, Vec2(1280, 720)}, std::pair{420.0f, Vec2(1280, 720)},
              std::pair{hint.rect.z, Vec2(405, 720)}, std::pair{150.0f, Vec2(1280, 720)}}) {
            SCOPED_TRACE(std::string(scene) + " width " + std::to_string(width) + " screen " +
                         std::to_string(screen.x));
            const Vec4 rect(hint.rect.x, hint.rect.y, width, hint.rect.w);
            const TextBlock block =
                layoutText(gameFont(), hint.text, hint.size, rect, TextAlign::Center, screen);
            ASSERT_FALSE(block.lines.empty());
            const float right = std::min(rect.x + rect.z, screen.x);
            std::string joined;
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                const TextLine& l = block.lines[i];
                EXPECT_GE(l.x, rect.x - 1e-3f);
                EXPECT_LE(l.x + l.width, right + 1e-3f);
                EXPECT_NEAR(l.width, widthOf(l.text, hint.size), 1e-3f);
                EXPECT_GE(l.bottom, 0);
                EXPECT_LE(l.bottom + block.size, screen.y);
                if (i > 0) {
                    EXPECT_LT(l.bottom, block.lines[i - 1].bottom - block.size);
                }
                // Greedy: the next line's first word would not have fitted on this one.
                if (i + 1 < block.lines.size()) {
                    const std::u32string& next = block.lines[i + 1].text;
                    const std::u32string firstWord = next.substr(0, next.find(U' '));
                    EXPECT_GT(widthOf(l.text + U' ' + firstWord, hint.size), right - rect.x);
                }
                joined += (i ? " " : "") + utf8(l.text);
            }
            EXPECT_EQ(joined, hint.text); // nothing cut, nothing lost
            // The height the UI placement keeps for the text is the block's own.
            EXPECT_NEAR(
                textHeight(gameFont(), hint.text, hint.size, right - std::max(rect.x, 0.0f)),
                block.lines.front().bottom + block.size - block.lines.back().bottom, 1e-3f);
            if (width < hint.rect.z || screen.x < 1280) {
                EXPECT_GT(block.lines.size(), 1u);
                EXPECT_GE(block.lines.size(), previousLines);
            }
            previousLines = block.lines.size();
        }
    }
}

TEST(TextLayout, BreaksAtNewlinesAndWordsKeepingSpacesInsideALine) {
    const float size = 20, wide = 1000;
    // One pixel wider than the word, so one "Garden" fits on a line but two never do.
    const float oneWord = widthOf(U"Garden", size) + 1;
    // Blank text gives no lines and a trailing newline adds none, but an empty line between two
    // others is kept. Spaces survive at the start and inside of a line and vanish where it wraps.
    // A lone C3 byte becomes U+FFFD without taking the space after it.
    struct Case {
        const char* text;
        float width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"", wide, {}},
        {"   ", wide, {}},
        {"Garden\n", wide, {U"Garden"}},
        {"Garden\n\nValley", wide, {U"Garden", U"", U"Valley"}},
        {"2  Clockwork", wide, {U"2  Clockwork"}},
        {"  indented", wide, {U"  indented"}},
        {"Garden  Garden Garden", oneWord, {U"Garden", U"Garden", U"Garden"}},
        {"caf\xC3\xA9 na\xC3\xAFve", wide, {U"caf\u00E9 na\u00EFve"}},
        {"bad \xC3 byte", wide, {U"bad \uFFFD byte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrapText(gameFont(), c.text, size, c.width), c.lines);
    }
}

TEST(TextLayout, AWordTooWideForALineEndsInAnEllipsisWithinTheWidth) {
    const float size = 24;
    const std::u32string word = U"Unbelievably";
    // The first width misses the whole word by one pixel; the second barely holds two letters and
    // the ellipsis.
    for (float width : {widthOf(word, size) - 1, widthOf(U"Un\u2026", size) + 0.5f}) {
        const auto lines = wrapText(gameFont(), "a Unbelievably b", size, width);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], U"a");
        EXPECT_EQ(lines[2], U"b");
        ASSERT_FALSE(lines[1].empty());
        EXPECT_EQ(lines[1].back(), U'\u2026');
        // Leaves the ellipsis out and compares the rest with the word's beginning: for "Un…" the
        // first two characters must be "Un". The check for an empty line above keeps size() - 1
        // from wrapping around.
        EXPECT_EQ(word.compare(0, lines[1].size() - 1, lines[1], 0, lines[1].size() - 1), 0);
        EXPECT_LE(widthOf(lines[1], size), width);
    }
    // Not even the ellipsis fits: the line is there, empty.
    EXPECT_EQ(wrapText(gameFont(), "Unbelievably", size, 2), std::vector<std::u32string>{U""});
}

TEST(TextLayout, AlignsInTheRectAndStaysOnTheScreen) {
    const Vec2 screen(1280, 720);
    const float size = 20;
    const char* text = "Tap a block";
    const float w = gameFont().width(text, size);
    const Vec4 rect(100, 300, 400, 40);
    // The rect runs from x 100 to 500, so its centre is 300 and a right-aligned line starts its
    // own width before 500.
    const struct {
        TextAlign align;
        float x;
    } cases[] = {
        {TextAlign::Left, 100}, {TextAlign::Center, 300 - w / 2}, {TextAlign::Right, 500 - w}};
    for (const auto& c : cases) {
        const TextBlock b = layoutText(gameFont(), text, size, rect, c.align, screen);
        ASSERT_EQ(b.lines.size(), 1u);
        EXPECT_NEAR(b.lines[0].x, c.x, 1e-3f);
        // The rect's middle is 300 + 40 / 2 = 320, so a line of size 20 has its bottom at 310.
        EXPECT_NEAR(b.lines[0].bottom + size / 2, 320, 1e-3f); // centred on the rect's middle
    }
    // A rect running off the right edge wraps at the edge; one without a width wraps there and
    // starts at its x; one at the very top comes down onto the screen.
    const std::string hint = "Arrow keys turn the plank. Step on the brass button. Drag the lever.";
    for (const Vec4 r : {Vec4(1000, 16, 1000, 36), Vec4(1000, 16, 0, 36), Vec4(30, 715, 300, 50)}) {
        const TextBlock b = layoutText(gameFont(), hint, size, r, TextAlign::Right, screen);
        ASSERT_GT(b.lines.size(), 1u);
        for (const TextLine& l : b.lines) {
            EXPECT_GE(l.x, r.x - 1e-3f);
            // The first rect would end at 2000 and is held to 1280, leaving 280 to wrap in; a zero
            // width falls back to the screen's edge.
            EXPECT_LE(l.x + l.width, std::min(r.z > 0 ? r.x + r.z : screen.x, screen.x) + 1e-3f);
            EXPECT_LE(l.bottom + size, screen.y);
            EXPECT_GE(l.bottom, 0);
            // Right alignment is asked for here too, yet without a width there is no right edge to
            // align to, so every line starts exactly at x.
            if (r.z == 0) {
                EXPECT_EQ(l.x, r.x);
            }
        }
    }
    // Off the screen altogether: nothing to draw. Taller than the screen: the top lines stay.
    EXPECT_TRUE(layoutText(gameFont(), hint, size, Vec4(1300, 16, 200, 36), TextAlign::Left, screen)
                    .lines.empty());
    // On a screen 150 high the top line's bottom may be at most 90. The first line is expected to
    // hold "Arrow" alone, as "keys" no longer fits beside it in 200 at size 60.
    const TextBlock tall =
        layoutText(gameFont(), hint, 60, Vec4(0, 0, 200, 36), TextAlign::Left, Vec2(200, 150));
    ASSERT_FALSE(tall.lines.empty());
    EXPECT_LE(tall.lines.front().bottom + 60, 150);
    EXPECT_EQ(tall.lines.front().text, U"Arrow");
}

} // namespace
} // namespace qt::player
