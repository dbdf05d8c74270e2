// The frame-time ring keeps the newest samples in order once it wraps, and the clock turns its
// marks into whole-frame, logic and render times, recording only frames that reached both marks.
#include "player/frame/frame_times.hpp"

#include <gtest/gtest.h>

namespace {

using qt::player::FrameClock;
using qt::player::FrameTimes;
using namespace std::chrono_literals;

TEST(FrameTimes, RingKeepsTheNewestInOrderAndAveragesTheLast) {
    FrameTimes t;
    EXPECT_EQ(t.mean(60).frameMs, 0.0f);
    const std::size_t n = FrameTimes::kCapacity + 10;
    for (std::size_t i = 0; i < n; ++i) t.add({float(i), 1.0f, 2.0f});
    ASSERT_EQ(t.size(), FrameTimes::kCapacity);
    EXPECT_EQ(t.at(0).frameMs, 10.0f); // the ten oldest went
    EXPECT_EQ(t.at(FrameTimes::kCapacity - 1).frameMs, float(n - 1));
    EXPECT_EQ(t.peakFrameMs(), float(n - 1));
    const FrameTimes::Sample m = t.mean(3); // the last three: n-3, n-2, n-1
    EXPECT_FLOAT_EQ(m.frameMs, float(n - 2));
    EXPECT_FLOAT_EQ(m.logicMs, 1.0f);
    EXPECT_FLOAT_EQ(m.renderMs, 2.0f);
    EXPECT_FLOAT_EQ(t.mean(100000).logicMs, 1.0f); // more than kept: all kept
    // The readout line counts only the frames it averaged.
    FrameTimes few;
    few.add({16.0f, 0.25f, 1.5f});
    few.add({18.0f, 0.75f, 2.5f});
    EXPECT_EQ(qt::player::frameTimesJson(few, 60),
              R"({"frameTimes":{"frames":2,"frameMs":17.000,"logicMs":0.500,"renderMs":2.000}})");
}

TEST(FrameTimes, ClockSplitsAFrameAndSkipsUnfinishedOnes) {
    FrameTimes t;
    FrameClock c;
    const auto t0 = FrameClock::Clock::time_point{} + 1s;
    c.beginFrame(t, t0);
    c.logicDone(t0 + 3ms);
    c.renderDone(t0 + 5ms);
    c.beginFrame(t, t0 + 16ms); // closes the first frame
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t.at(0).frameMs, 16.0f, 1e-3f);
    EXPECT_NEAR(t.at(0).logicMs, 3.0f, 1e-3f);
    EXPECT_NEAR(t.at(0).renderMs, 2.0f, 1e-3f);
    c.logicDone(t0 + 18ms); // a frame that never rendered
    c.beginFrame(t, t0 + 40ms);
    c.beginFrame(t, t0 + 50ms); // nor a frame with no marks at all
    EXPECT_EQ(t.size(), 1u);
}

} // namespace
