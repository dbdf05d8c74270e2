// The 3D view's framing of the level for windows of every shape: the level stays wholly in the
// window and fills it along its narrow side on a phone, while a window of the reference's shape
// keeps exactly the designer's framing whatever the level.
#include "player/screen_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using qt::Vec2;
using qt::Vec4;
using qt::player::LayoutNeeds;
using qt::player::layoutScreen;

const Vec2 kReference(1280, 720);

// The level's box (reference pixels, origin bottom left) in window pixels: x0, y0, x1, y1.
Vec4 boxInWindow(const qt::player::ScreenLayout& l, Vec4 box) {
    const auto& v = l.world;
    const float sx = float(v.w) / kReference.x, sy = float(v.h) / kReference.y;
    return Vec4(float(v.x) + box.x * sx, float(v.y) + box.y * sy, float(v.x) + box.z * sx,
                float(v.y) + box.w * sy);
}

TEST(ScreenLayout, TheLevelStaysInTheWindowAndFillsAPhoneAlongItsNarrowSide) {
    // Level boxes: a garden in the middle, one off to the left, and one taller than wide.
    const Vec4 middle(380, 120, 900, 650), left(40, 200, 520, 600), tall(560, 20, 760, 700);
    struct Case {
        int w, h;
        Vec4 level;
        float minShare; // of the window's narrow side the level's box spans, at least
    };
    const Case cases[] = {
        {1170, 2532, middle, 0.75f}, // an upright phone at DPR 3
        {2532, 1170, middle, 0.75f}, // the same on its side
        {1170, 2532, left, 0.75f},   {1170, 2532, tall, 0.0f}, {750, 1334, middle, 0.75f},
        {2000, 600, middle, 0.75f},  {2000, 600, tall, 0.75f}, {1024, 1024, middle, 0.6f},
        {300, 900, left, 0.75f},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " box " +
                                 std::to_string(int(c.level.x)) + "," +
                                 std::to_string(int(c.level.y));
        LayoutNeeds needs;
        needs.level = c.level;
        const auto l = layoutScreen(c.w, c.h, kReference, needs);
        const Vec4 b = boxInWindow(l, c.level);
        EXPECT_GE(b.x, -1.0f) << what;
        EXPECT_GE(b.y, -1.0f) << what;
        EXPECT_LE(b.z, float(c.w) + 1.0f) << what;
        EXPECT_LE(b.w, float(c.h) + 1.0f) << what;
        const float share = c.w < c.h ? (b.z - b.x) / float(c.w) : (b.w - b.y) / float(c.h);
        EXPECT_GE(share, c.minShare) << what;
        // Never smaller than the whole reference in view, never larger than it covering the
        // window.
        const float fit = std::min(float(c.w) / kReference.x, float(c.h) / kReference.y);
        const float cover = std::max(float(c.w) / kReference.x, float(c.h) / kReference.y);
        EXPECT_GE(float(l.world.w), kReference.x * fit - 1.0f) << what;
        EXPECT_LE(float(l.world.w), kReference.x * cover + 1.0f) << what;
    }
}

TEST(ScreenLayout, TheReferenceShapeKeepsTheDesignersFramingAndNoLevelShowsTheWholeReference) {
    const Vec4 boxes[] = {Vec4(380, 120, 900, 650), Vec4(40, 200, 520, 600), Vec4(0, 0, 1280, 720)};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{640, 360}})
        for (const Vec4& box : boxes) {
            LayoutNeeds needs;
            needs.level = box;
            const auto l = layoutScreen(w, h, kReference, needs);
            EXPECT_EQ(l.world.x, 0) << w << "x" << h;
            EXPECT_EQ(l.world.y, 0) << w << "x" << h;
            EXPECT_EQ(l.world.w, w) << w << "x" << h;
            EXPECT_EQ(l.world.h, h) << w << "x" << h;
        }
    // No level to frame: the whole reference, centred (an upright window: bands above and below).
    const auto l = layoutScreen(1170, 2532, kReference, {});
    EXPECT_EQ(l.world.w, 1170);
    EXPECT_EQ(l.world.h, 658);
    EXPECT_EQ(l.world.x, 0);
    EXPECT_EQ(l.world.y, (2532 - 658) / 2);
}

} // namespace
