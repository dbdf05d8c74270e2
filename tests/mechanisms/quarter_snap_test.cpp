// The rotators' snap arithmetic: quarter-turn rounding, the mask, and one settling step.
#include "mechanisms/quarter_snap.hpp"

#include <gtest/gtest.h>

namespace qt {
namespace {

TEST(QuarterSnap, RoundsEachComponentWithTiesToEven) {
    struct Case {
        float in, out;
    };
    // std::round would send 45 to 90 and 225 to 270; the rule sends ties to the even quarter.
    const Case cases[] = {{30, 0},    {50, 90},     {45, 0},      {135, 180},  {225, 180},
                          {315, 360}, {-45, -0.0f}, {-135, -180}, {89.9f, 90}, {359.99f, 360}};
    for (const Case& c : cases) {
        const Vec3 r = roundQuarter(Vec3(c.in, c.in, c.in));
        EXPECT_EQ(r, Vec3(c.out)) << c.in;
    }
}

TEST(QuarterSnap, MaskKeepsTheOriginalWhereTheEntryIsZero) {
    EXPECT_EQ(snap::SetSelectedAxis(Vec3(1, 2, 3), Vec3(7, 8, 9), Vec3(0, 1, -2)), Vec3(1, 8, 9));
}

TEST(QuarterSnap, StepSlerpsTheWholeTripleThenMasks) {
    // A lone yaw closes a quarter of its distance at t = 0.25 (the linear case).
    EXPECT_EQ(snap::RotateAxisToNearestSide(Vec3(0, 30, 0), Vec3(1), 0.25f), Vec3(0, 22.5f, 0));
    // t is clamped: a long frame completes the snap at once.
    EXPECT_EQ(snap::RotateAxisToNearestSide(Vec3(0, 80, 0), Vec3(1), 3.0f), Vec3(0, 90, 0));
    // A masked-out pitch off its quarter bends the slerp: the yaw comes to rest near 90.4, not
    // 90, and the pitch stays.
    Vec3 e(10, 80, 0);
    for (int i = 0; i < 200; ++i) e = snap::RotateAxisToNearestSide(e, Vec3(0, 1, 0), 0.25f);
    EXPECT_EQ(e.x, 10.0f);
    EXPECT_NEAR(e.y, 90.4f, 0.05f);
    // A component a few ulps short of its quarter lands on it instead of stalling there.
    EXPECT_EQ(snap::RotateAxisToNearestSide(Vec3(0, 89.999985f, 0), Vec3(1), 0.25f),
              Vec3(0, 90, 0));
}

} // namespace
} // namespace qt
