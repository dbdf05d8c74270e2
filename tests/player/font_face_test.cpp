// The shipped face through stb_truetype: kerning, baselines and descenders in the glyph atlas,
// stand-ins for missing glyphs, and a clear refusal of files that are no font.
#include "player/text/font_face.hpp"
#include "player/text/glyph_atlas.hpp"

#include "support/game_font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qt::player {
namespace {

namespace fs = std::filesystem;

TEST(FontFace, KernsPairsAndScalesLinearly) {
    const float size = 40;
    EXPECT_LT(gameFont().width("AV", size),
              gameFont().width("A", size) + gameFont().width("V", size) - 1);
    EXPECT_LT(gameFont().width("To", size),
              gameFont().width("T", size) + gameFont().width("o", size) - 1);
    EXPECT_NEAR(gameFont().width("Clockwork", 2 * size), 2 * gameFont().width("Clockwork", size),
                1e-3f);
    EXPECT_NEAR(gameFont().ascent(size) + gameFont().descent(size), size, 1e-3f);
    // Beyond the tabled range kerning and advances come from the font itself.
    EXPECT_GT(gameFont().width("\xE2\x80\xA6", size), 0);
    // A character the face lacks is measured and drawn as its stand-in.
    EXPECT_FALSE(gameFont().has(U'\u4E2D'));
    EXPECT_EQ(gameFont().width("\xE4\xB8\xAD", size), gameFont().width("?", size));
}

TEST(FontFace, AtlasPutsDescendersBelowTheBaselineAndHasASolidTexel) {
    for (int px : {12, 20, 60, 180}) {
        SCOPED_TRACE(px);
        const GlyphAtlas atlas(gameFont(), px);
        const GlyphQuad *p = atlas.find(U'p'), *P = atlas.find(U'P'), *x = atlas.find(U'x');
        ASSERT_TRUE(p && P && x);
        EXPECT_GT(p->y1, 0.15f * float(px));         // the descender hangs below the baseline
        EXPECT_NEAR(P->y1, 0, 1.5f);                 // a capital sits on it
        EXPECT_GT(x->y0, P->y0 + 0.15f * float(px)); // x-height below cap height (y grows down)
        EXPECT_LE(-P->y0, gameFont().ascent(float(px)) + 1);
        for (char32_t c = 32; c < 127; ++c) {
            const GlyphQuad* q = atlas.find(c);
            ASSERT_TRUE(q) << char(c);
            EXPECT_TRUE(q->uv0.x >= 0 && q->uv0.y >= 0 && q->uv1.x <= 1 && q->uv1.y <= 1);
        }
        EXPECT_EQ(atlas.find(U'\u4E2D'), atlas.find(U'?'));
        const Vec2 s = atlas.solidUV();
        const std::size_t at =
            std::size_t(s.y * float(atlas.height())) * std::size_t(atlas.width()) +
            std::size_t(s.x * float(atlas.width()));
        EXPECT_EQ(atlas.pixels().at(at), 255);
    }
}

TEST(FontFace, RefusesMissingAndMalformedFiles) {
    const fs::path bad = fs::temp_directory_path() / "qt-not-a-font.ttf";
    std::ofstream(bad) << "not a font";
    for (const fs::path& p : {fs::path("/nonexistent/face.ttf"), bad}) {
        try {
            FontFace f(p);
            ADD_FAILURE() << p;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos) << e.what();
        }
    }
    fs::remove(bad);
}

} // namespace
} // namespace qt::player
