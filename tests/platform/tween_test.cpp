// Tween sequences against a real engine: timing across steps, exact landing, eases, rotations,
// kill versus complete, and sequences built or killed from inside callbacks.
#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"
#include "platform/tween.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qt {
namespace {

class TweenTest : public ::testing::Test {
  protected:
    static std::filesystem::path tempDir() { return test::tempDir("qt_tween_test"); }

    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) e.step(dt);
    }
    // Steps until no sequence is left (bounded, so a sequence that never ends fails the test).
    int runOut(float dt, int limit = 1000) {
        int n = 0;
        while (e.tweens().activeCount() > 0 && n < limit) e.step(dt), ++n;
        return n;
    }

    Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
    TweenManager& tw = e.tweens();
};

TEST(Ease, CurvesAtKeyPoints) {
    struct Case {
        Ease ease;
        float t, value;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 0.6f, 1.09935168f}, {Ease::OutBack, 0.2f, 0.70580224f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.value, 1e-6f) << int(c.ease) << " at " << c.t;
    for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::OutQuad}) {
        EXPECT_EQ(evaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(ease, 1.0f), 1.0f);
    }
}

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
    auto& o = e.createObject("A");
    auto& r = o.addComponent<MeshRenderer>();
    Transform& t = o.transform();
    t.setPosition({0.3f, -1.7f, 2.9f});
    const Vec3 endPos{1.1f, 2.3f, -0.7f};
    const Quat endRot = eulerToQuat({10, 20, 30});
    const Vec4 endColor{0.1f, 0.7f, 0.3f, 0.45f};
    std::vector<float> values;

    for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::OutQuad}) {
        values.clear();
        tw.sequence()
            .append(moveTo(t, endPos, 0.33f).setEase(ease))
            .join(rotateTo(t, endRot, 0.21f).setEase(ease))
            .join(colorTo(r, endColor, 0.17f).setEase(ease))
            .join(floatTo(o, 2.0f, -3.1f, 0.29f, [&](float v) {
                      values.push_back(v);
                  }).setEase(ease));
        runOut(1.0f / 60);
        EXPECT_EQ(t.position(), endPos);
        EXPECT_EQ(t.rotation(), endRot);
        EXPECT_EQ(r.material.color, endColor);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), -3.1f);
        EXPECT_FALSE(tw.isTweening(t));
        t.setPosition({0, 0, 0});
        t.setRotation(Quat(1, 0, 0, 0));
    }
}

TEST_F(TweenTest, WalkStepsCarryLeftOverTimeSoTheWalkLastsTheSumOfItsSteps) {
    auto& o = e.createObject("Player");
    Transform& t = o.transform();
    const Vec3 p1{0, 0, 1}, p2{0, 0.5f, 2};
    bool cleared = false;
    auto walk = [&] {
        t.setPosition({0, 0, 0});
        cleared = false;
        tw.sequence()
            .append(moveTo(t, p1, 0.25f).setEase(Ease::Linear))
            .append(moveTo(t, p2, 0.375f).setEase(Ease::Linear))
            .appendCallback(o, [&] { cleared = true; });
    };

    // At 0.3 s the second step has already run 0.05 s.
    walk();
    steps(2, 0.15f);
    const Vec3 expected = p1 + (p2 - p1) * (0.05f / 0.375f);
    EXPECT_NEAR(t.position().y, expected.y, 1e-5f);
    EXPECT_NEAR(t.position().z, expected.z, 1e-5f);
    runOut(0.15f);

    // 0.3125 s frames: the first frame ends inside step two, the second exactly at 0.625 s.
    walk();
    steps(1, 0.3125f);
    EXPECT_NEAR(t.position().z, 1.0f + 0.0625f / 0.375f, 1e-6f);
    EXPECT_FALSE(cleared);
    steps(1, 0.3125f);
    EXPECT_EQ(t.position(), p2);
    EXPECT_TRUE(cleared);
    EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, JoinedLookAtTurnsInItsOwnTimeWhileTheMoveGoesOn) {
    auto& o = e.createObject("Player");
    Transform& t = o.transform();
    // The point is above and to the right: only its horizontal direction counts.
    tw.sequence()
        .append(moveTo(t, {0, 0, 4}, 0.25f).setEase(Ease::Linear))
        .join(lookAtY(t, {3, 5, 0}, 0.1f));
    steps(2, 0.05f);
    EXPECT_EQ(t.rotation(), lookRotation({1, 0, 0}));
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-6f);
    EXPECT_NEAR(t.position().z, 1.6f, 1e-5f);

    // A finished member stops writing: a turn made meanwhile survives the rest of the move.
    const Quat other = eulerToQuat({0, 45, 0});
    t.setRotation(other);
    runOut(0.05f);
    EXPECT_EQ(t.rotation(), other);
    EXPECT_EQ(t.position(), Vec3(0, 0, 4));

    // Looking at a point straight above: no direction, no turn.
    t.setRotation(other);
    tw.play(lookAtY(t, {0, 9, 4}, 0.1f));
    runOut(0.05f);
    EXPECT_EQ(t.rotation(), other);
}

TEST_F(TweenTest, RotateToTakesTheShortWayAndOvershootsWithOutBack) {
    auto& o = e.createObject("Pivot");
    Transform& t = o.transform();
    // -60 about z, stored with a negative w so that the plain slerp would take the 210-degree way.
    t.setRotation(angleAxis(300, {0, 0, 1}));
    ASSERT_LT(t.rotation().w, 0.0f);
    const Quat end = eulerToQuat({0, 0, 90});
    tw.play(rotateTo(t, end, 1.0f).setEase(Ease::Linear));
    steps(2, 0.25f);
    EXPECT_NEAR(t.eulerAngles().z, 15.0f, 1e-3f);
    runOut(0.25f);
    EXPECT_EQ(t.rotation(), end);

    // The second pivot's turn: out-back passes 90 and comes back to exactly the end.
    t.setRotation(Quat(1, 0, 0, 0));
    tw.play(rotateTo(t, end, 0.6f).setEase(Ease::OutBack));
    float maxZ = 0;
    while (tw.activeCount() > 0) {
        e.step(1.0f / 60);
        maxZ = std::max(maxZ, t.eulerAngles().z);
    }
    EXPECT_GT(maxZ, 95.0f);
    EXPECT_EQ(t.rotation(), end);

    // Already there: nothing changes.
    tw.play(rotateTo(t, end, 0.6f).setEase(Ease::OutBack));
    while (tw.activeCount() > 0) {
        e.step(1.0f / 60);
        EXPECT_NEAR(t.eulerAngles().z, 90.0f, 1e-3f);
    }
    EXPECT_EQ(t.rotation(), end);
}

TEST_F(TweenTest, QuarterTurnsCompletedThenRestartedAddUpExactly) {
    // Frames between the two presses: 0 means the second press comes before the first turn started.
    for (int between : {0, 1, 10, 36}) {
        auto& o = e.createObject("Pivot");
        Transform& t = o.transform();
        auto quarterTurn = [&] {
            tw.complete(t);
            tw.play(rotateBy(t, {0, 1, 0}, 90, 0.6f).setEase(Ease::OutBack));
        };
        quarterTurn();
        steps(between, 1.0f / 60);
        quarterTurn();
        runOut(1.0f / 60);
        const Vec3 euler = t.eulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 1e-5f) << between;
        EXPECT_NEAR(euler.y, 180.0f, 1e-5f) << between;
        EXPECT_NEAR(euler.z, 0.0f, 1e-5f) << between;
    }
}

TEST_F(TweenTest, KillLeavesValuesMidwayCompleteJumpsToTheEndAndRunsCallbacks) {
    for (bool complete : {false, true}) {
        auto& o = e.createObject("A");
        auto& r = o.addComponent<MeshRenderer>();
        Transform& t = o.transform();
        int calls = 0;
        tw.sequence()
            .append(moveTo(t, {10, 0, 0}, 1.0f).setEase(Ease::Linear))
            .appendCallback(o, [&] { ++calls; })
            .append(colorTo(r, {0, 0, 0, 0}, 0.5f))
            .appendCallback(o, [&] { ++calls; });
        steps(5, 0.1f);
        ASSERT_TRUE(tw.isTweening(t));
        tw.kill(t, complete);
        EXPECT_FALSE(tw.isTweening(t));
        EXPECT_EQ(tw.activeCount(), 0u);
        steps(20, 0.1f);
        if (complete) {
            EXPECT_EQ(t.position(), Vec3(10, 0, 0));
            EXPECT_EQ(r.material.color, Vec4(0, 0, 0, 0));
            EXPECT_EQ(calls, 2);
        } else {
            EXPECT_NEAR(t.position().x, 5.0f, 1e-5f);
            EXPECT_EQ(r.material.color, Vec4(1, 1, 1, 1));
            EXPECT_EQ(calls, 0);
        }
    }
}

TEST_F(TweenTest, GoneTargetsAndOwnersAreSkippedAndCallbackErrorsStayInTheirCallback) {
    auto& keeper = e.createObject("Keeper");
    auto& doomed = e.createObject("Doomed");
    std::vector<std::string> ran;
    tw.sequence()
        .append(moveTo(doomed.transform(), {5, 0, 0}, 0.2f))
        .appendCallback(doomed, [&] { ran.push_back("doomed"); })
        .appendCallback(keeper.transform(),
                        [&] { throw ContentError("empty reference to Walkable"); })
        .appendCallback(keeper, [&] { ran.push_back("keeper"); });
    e.step(0.05f);
    e.destroy(doomed); // takes effect at the end of this frame
    e.step(0.05f);
    runOut(0.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"keeper"});
    int errors = 0;
    for (const LogLine& l : e.log().take())
        if (l.text.find("tween callback") != std::string::npos &&
            l.text.find("empty reference to Walkable") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}

// Plays a move from its first onTick, which runs before the tweens advance in the same frame.
class MoveOnTick : public Behaviour {
  public:
    void onTick() override {
        if (played) return;
        played = true;
        engine().tweens().play(moveTo(transform(), {1, 0, 0}, 1.0f).setEase(Ease::Linear));
    }
    bool played = false;
};

TEST_F(TweenTest, SequenceMadeInATickFirstMovesInTheNextFrame) {
    auto& o = e.createObject("A");
    auto& b = o.addComponent<MoveOnTick>();
    for (int i = 0; i < 5 && !b.played; ++i) e.step(0.1f);
    ASSERT_TRUE(b.played);
    EXPECT_EQ(o.transform().position(), Vec3(0, 0, 0));
    e.step(0.1f);
    EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-6f);
}

TEST_F(TweenTest, SequencesMadeOrKilledInsideCallbacksWaitOrStopSafely) {
    auto& o = e.createObject("A");
    Transform& t = o.transform();
    std::vector<Transform*> movers;
    for (int i = 0; i < 64; ++i) movers.push_back(&e.createObject("M").transform());

    // Made during frame 1 (enough of them to move the manager's storage): they start in frame 2.
    tw.sequence().appendCallback(o, [&] {
        for (Transform* m : movers) tw.play(moveTo(*m, {1, 0, 0}, 1.0f).setEase(Ease::Linear));
    });
    e.step(0.1f);
    EXPECT_EQ(tw.activeCount(), movers.size());
    for (Transform* m : movers) EXPECT_EQ(m->position(), Vec3(0, 0, 0));
    e.step(0.1f);
    for (Transform* m : movers) EXPECT_NEAR(m->position().x, 0.1f, 1e-6f);
    tw.clear();

    // A callback that completes its own sequence: the rest lands at once, nothing runs twice.
    int after = 0;
    tw.sequence()
        .append(moveTo(t, {0, 2, 0}, 0.1f))
        .appendCallback(o, [&] { tw.complete(t); })
        .append(moveTo(t, {0, 0, 3}, 1.0f))
        .appendCallback(o, [&] { ++after; });
    steps(2, 0.1f);
    EXPECT_EQ(t.position(), Vec3(0, 0, 3));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(tw.activeCount(), 0u);

    // A callback that kills its own sequence: nothing after it runs.
    tw.sequence()
        .appendCallback(o, [&] { tw.kill(t); })
        .append(moveTo(t, {7, 0, 0}, 0.1f))
        .appendCallback(o, [&] { ++after; });
    runOut(0.1f);
    EXPECT_EQ(t.position(), Vec3(0, 0, 3));
    EXPECT_EQ(after, 1);
}

TEST_F(TweenTest, IndicatorFlashLastsTheSumOfItsSteps) {
    auto& o = e.createObject("Indicator");
    auto& r = o.addComponent<MeshRenderer>();
    r.material.color = {0.2f, 0.4f, 0.6f, 0.8f};
    int played = 0;
    tw.sequence()
        .appendCallback(o, [&] { ++played; })
        .append(colorTo(r, {1, 1, 1, 1}, 0.1f))
        .appendInterval(0.2f)
        .append(colorTo(r, {0, 0, 0, 1}, 0.3f))
        .append(colorTo(r, {0, 0, 0, 0}, 0.3f));
    // 0.0625 s frames (exact in binary): 0.9 s falls inside frame 15.
    steps(1, 0.0625f);
    EXPECT_EQ(played, 1);
    steps(13, 0.0625f);
    EXPECT_EQ(tw.activeCount(), 1u);
    EXPECT_GT(r.material.color.a, 0.0f);
    steps(1, 0.0625f);
    EXPECT_EQ(tw.activeCount(), 0u);
    EXPECT_EQ(r.material.color, Vec4(0, 0, 0, 0));
    EXPECT_EQ(played, 1);
}

} // namespace
} // namespace qt
