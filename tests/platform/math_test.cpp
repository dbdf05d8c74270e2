// Conventions: Euler composition and read-out, normalisation, rounding, vector slerp.
#include "platform/math.hpp"

#include <gtest/gtest.h>

using namespace qt;

namespace {
// Holds the math helpers to fixed numbers, so that a changed axis order, handedness or tie rule
// shows as a wrong value. Quaternions are compared component by component with their sign, so q
// and -q count as different here although they turn alike. The Euler tests send angles through
// eulerToQuat and back through quatToEuler, since one rotation can be written as several triples.
void expectQuat(Quat q, float x, float y, float z, float w) {
    EXPECT_NEAR(q.x, x, 1e-6);
    EXPECT_NEAR(q.y, y, 1e-6);
    EXPECT_NEAR(q.z, z, 1e-6);
    EXPECT_NEAR(q.w, w, 1e-6);
}
} // namespace

TEST(Math, EulerCompositionMatchesReferenceVectors) {
    expectQuat(eulerToQuat({90, 0, 0}), 0.707107f, 0, 0, 0.707107f);
    // Three different angles pin the order: these values come from qy * qx * qz, which turns about
    // z first, then x, then y.
    expectQuat(eulerToQuat({30, 60, 90}), 0.5f, 0.183013f, 0.5f, 0.683013f);
    expectQuat(eulerToQuat({10, 20, 30}), 0.127679f, 0.144878f, 0.239298f, 0.951549f);
    // +90 about y turns +z into +x (left-handed, y up).
    const Vec3 v = eulerToQuat({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(v.x, 1, 1e-6);
    EXPECT_NEAR(v.z, 0, 1e-6);
}

TEST(Math, EulerReadOutNormalisesAndHandlesFlips) {
    // An x angle past 90 folds back: 100 reads as 80 with y and z each turned by 180. Negative
    // angles gain 360, but one as close to zero as -0.005 stays as it is, while -0.006 becomes
    // 359.994.
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {{0, -90, 0}, {0, 270, 0}},          {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},        {{0, -0.005f, 0}, {0, -0.005f, 0}},
        {{0, -0.006f, 0}, {0, 359.994f, 0}}, {{10, 20, 30}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        const Vec3 e = quatToEuler(eulerToQuat(c.in));
        EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

TEST(Math, WholeQuarterTurnsReadBackWithinPathConditionTolerance) {
    // Every rotation set from whole quarter turns must read back so that a path condition written
    // in the same form holds: squared distance below 1e-10.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) {
                const Vec3 in(x * 90.0f, y * 90.0f, z * 90.0f);
                const Vec3 out = quatToEuler(eulerToQuat(in));
                // The read-out may be another triple than the input, as x = 180 gives (0, 180,
                // 180). So the check is that a second pass changes nothing, not that the input
                // returns.
                const Vec3 again = quatToEuler(eulerToQuat(out));
                EXPECT_TRUE(eulerEqual(out, again)) << in.x << " " << in.y << " " << in.z;
                for (int i = 0; i < 3; ++i) {
                    EXPECT_NEAR(out[i], roundQuarter(out[i]), 1e-5);
                    EXPECT_GT(out[i], -0.0058f); // tiny negatives stay: the read-out's threshold
                    EXPECT_LT(out[i], 360.0f);
                }
            }
    EXPECT_TRUE(eulerEqual(quatToEuler(eulerToQuat({0, 90, 0})), Vec3(0, 90, 0)));
    EXPECT_TRUE(eulerEqual(quatToEuler(eulerToQuat({0, 270, 0})), Vec3(0, 270, 0)));
}

TEST(Math, EulerEqualityIsStrictWithoutWrapAround) {
    EXPECT_TRUE(eulerEqual({0, 90, 0}, {0, 90, 0}));
    // Off by 0.001, the squared distance is about 1e-6, far above the limit of 1e-10.
    EXPECT_FALSE(eulerEqual({0, 90.001f, 0}, {0, 90, 0}));
    EXPECT_FALSE(eulerEqual({0, 0, 0}, {0, 360, 0}));
}

TEST(Math, RoundingSendsTiesToEven) {
    const float in[] = {0.5f, 1.5f, 2.5f, -0.5f, 89.5f, 90.5f, 90.4f};
    const float out[] = {0, 2, 2, 0, 90, 90, 90};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(roundEven(in[i]), out[i]) << in[i];
    // Ties go to the even number of quarter turns: 45 is 0.5 turns and gives 0, while 135 and 225
    // are 1.5 and 2.5 and both give 180. 315 gives 360, with no wrap to 0.
    const float q[] = {45, 135, 225, 315, -45, -135, 30, 50};
    const float qo[] = {0, 180, 180, 360, 0, -180, 0, 90};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(roundQuarter(q[i]), qo[i]) << q[i];
}

TEST(Math, VectorSlerpTurnsDirectionAndInterpolatesLength) {
    const Vec3 s = slerpVector({1, 0, 0}, {0, 0, 2}, 0.5f);
    // Halfway, the direction is at 45 degrees and the length is 1.5, so each part is 1.5 *
    // 0.707107 = 1.06066.
    EXPECT_NEAR(s.x, 1.06066f, 1e-5);
    EXPECT_NEAR(s.y, 0, 1e-6);
    EXPECT_NEAR(s.z, 1.06066f, 1e-5);
    // Same direction or a zero end: the linear step.
    const Vec3 l = slerpVector({0, 80, 0}, {0, 90, 0}, 0.25f);
    EXPECT_FLOAT_EQ(l.y, 82.5f);
    const Vec3 z = slerpVector({0, 10, 0}, {0, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(z.y, 5.0f);
}

TEST(Math, ScreenAngleIsCounterClockwiseDegrees) {
    EXPECT_FLOAT_EQ(screenAngle({1, 0}), 0.0f);
    EXPECT_NEAR(screenAngle({0, 1}), 90.0f, 1e-4);
    EXPECT_NEAR(screenAngle({-1, 0}), 180.0f, 1e-4);
    // Downwards reads -90 rather than 270, unlike the angles quatToEuler gives.
    EXPECT_NEAR(screenAngle({0, -1}), -90.0f, 1e-4);
}
