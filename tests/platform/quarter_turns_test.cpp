// Chains of whole quarter turns stay exact: composed rotations, transform turns (own frame, world,
// under a turned parent) and rotate tweens all read back on whole quarter turns, at unit length,
// however many are chained; rotations that are not whole quarter turns are left as they are.
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/transform.hpp"
#include "platform/tween.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace qt {
namespace {

using IntMatrix = std::array<std::array<int, 3>, 3>; // [row][column]; columns are the turned axes

IntMatrix multiply(const IntMatrix& a, const IntMatrix& b) {
    IntMatrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) m[r][c] += a[r][k] * b[k][c];
    return m;
}

// A turn of `quarters` × 90° about world axis `axis` (0 x, 1 y, 2 z) as an integer matrix, the
// same left-handed sense as angleAxis: +90 about y turns +z into +x.
IntMatrix turnMatrix(int axis, int quarters) {
    const int q = ((quarters % 4) + 4) % 4;
    const int c[4] = {1, 0, -1, 0}, s[4] = {0, 1, 0, -1};
    IntMatrix m{};
    m[axis][axis] = 1;
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i][i] = c[q], m[i][j] = -s[q], m[j][i] = s[q], m[j][j] = c[q];
    return m;
}

Vec3 axisVector(int axis) {
    Vec3 v(0, 0, 0);
    v[axis] = 1;
    return v;
}

// The rotation's turned axes match the matrix, it has unit length, and its Euler read-out lies on
// whole quarter turns exactly (what the path conditions compare).
void expectOn(const Quat& q, Vec3 euler, const IntMatrix& m, int step) {
    for (int c = 0; c < 3; ++c) {
        const Vec3 turned = q * axisVector(c);
        for (int r = 0; r < 3; ++r) ASSERT_NEAR(turned[r], float(m[r][c]), 1e-6f) << step;
    }
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-7f) << step;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(euler[i], roundQuarter(euler[i])) << step << " " << i;
}

// A fixed pseudo-random sequence of turns: the same every run.
struct Turns {
    std::uint32_t state = 12345;
    int next(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 16) % std::uint32_t(n));
    }
};

class QuarterTurns : public ::testing::Test {
  protected:
    static std::filesystem::path tempDir() { return test::tempDir("qt_quarter_turns_test"); }
    Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
};

TEST(QuarterTurnMath, ComposedChainsStayOnTheQuarterTurns) {
    Quat q(1, 0, 0, 0);
    IntMatrix m = turnMatrix(0, 0);
    Turns turns;
    for (int step = 0; step < 2000; ++step) {
        const int axis = turns.next(3), quarters = 1 + turns.next(3);
        q = composeExact(angleAxis(90.0f * float(quarters), axisVector(axis)), q);
        m = multiply(turnMatrix(axis, quarters), m);
        expectOn(q, quatToEuler(q), m, step);
    }
}

TEST(QuarterTurnMath, OtherRotationsKeepTheirValues) {
    // Not whole quarter turns: the value stays bit for bit, even when close to one.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 90.001f, 0), Vec3(0, 0, 0.01f), Vec3(45, 0, 0)}) {
        const Quat q = eulerToQuat(e);
        EXPECT_EQ(exactRotation(q), q) << e.x << " " << e.y << " " << e.z;
    }
    // A product drifted off unit length is brought back; its direction stays.
    const Quat drifted(1.001f, 0.1f, 0.2f, 0.3f);
    const Quat unit = exactRotation(drifted);
    EXPECT_NEAR(glm::length(unit), 1.0f, 1e-7f);
    EXPECT_NEAR(glm::dot(unit, glm::normalize(drifted)), 1.0f, 1e-6f);
    // A rotation a float rounding away from a quarter turn lands on it.
    const Quat near90(0.70710671f, 0, 0.70710683f, 0);
    EXPECT_EQ(exactRotation(near90), eulerToQuat({0, 90, 0}));
    EXPECT_EQ(quatToEuler(exactRotation(near90)), Vec3(0, 90, 0));
}

TEST_F(QuarterTurns, TransformTurnsInEveryFormStayExact) {
    // A turned parent, so that world turns go through its inverse and the child's world rotation
    // is a product of two stored ones.
    GameObject& parent = e.createObject("Parent");
    GameObject& child = e.createObject("Child");
    child.transform().setParent(&parent.transform(), false);
    parent.transform().setEulerAngles({0, 90, 0});
    const IntMatrix parentM = turnMatrix(1, 1);
    Transform& t = child.transform();
    IntMatrix local = turnMatrix(0, 0);
    Turns turns;
    for (int step = 0; step < 1000; ++step) {
        const int axis = turns.next(3), quarters = 1 + turns.next(3), form = turns.next(4);
        Vec3 euler(0, 0, 0);
        euler[axis] = 90.0f * float(quarters);
        const IntMatrix turn = turnMatrix(axis, quarters);
        switch (form) {
        case 0: // own frame: rotation ← rotation · turn
            t.rotate(euler, Space::Self);
            local = multiply(local, turn);
            break;
        case 1: // world: turn · rotation
            t.rotate(euler, Space::World);
            local = multiply(multiply(turnMatrix(1, -1), turn), multiply(parentM, local));
            break;
        case 2:
            t.rotateAround(axisVector(axis), euler[axis], Space::Self);
            local = multiply(local, turn);
            break;
        default:
            t.rotateAround(axisVector(axis), euler[axis], Space::World);
            local = multiply(multiply(turnMatrix(1, -1), turn), multiply(parentM, local));
            break;
        }
        expectOn(t.localRotation(), t.localEulerAngles(), local, step);
        expectOn(t.rotation(), t.eulerAngles(), multiply(parentM, local), step);
    }
}

TEST_F(QuarterTurns, RotateTweensChainedOrCutShortLandExactly) {
    GameObject& o = e.createObject("Pivot");
    Transform& t = o.transform();
    TweenManager& tw = e.tweens();
    IntMatrix m = turnMatrix(0, 0);
    Turns turns;
    for (int step = 0; step < 300; ++step) {
        const int axis = turns.next(3), sign = turns.next(2) ? 1 : -1;
        // A turn still running jumps to its end first, as the key turns do.
        tw.complete(t);
        tw.play(rotateBy(t, axisVector(axis), 90.0f * float(sign), 0.6f).setEase(Ease::OutBack));
        m = multiply(turnMatrix(axis, sign), m);
        for (int f = 1 + turns.next(40); f > 0; --f) e.step(1.0f / 60);
        if (tw.activeCount() == 0) expectOn(t.rotation(), t.eulerAngles(), m, step);
    }
    tw.complete(t);
    expectOn(t.rotation(), t.eulerAngles(), m, 300);

    // The turn to an absolute rotation lands on its end from wherever the chain left it.
    const Quat end = eulerToQuat({0, 0, 90});
    tw.play(rotateTo(t, end, 0.6f).setEase(Ease::OutBack));
    while (tw.activeCount() > 0) e.step(1.0f / 60);
    EXPECT_EQ(t.rotation(), end);
    EXPECT_EQ(t.eulerAngles(), Vec3(0, 0, 90));
}

} // namespace
} // namespace qt
