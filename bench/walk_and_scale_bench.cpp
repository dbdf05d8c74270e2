// How a frame grows with the level and with play: the idle frame (one physics step in it) per
// block at 5,000 and 20,000 blocks, and the heroine walking across a 100 × 100 floor against the
// same floor idle, with the slowest walking frame against the median one.
// The file sorts last with the whole-run cases, so these big levels are built after the
// older cases ran: they would otherwise scatter the heap those cases allocate from.
#include "bench_support.hpp"

#include "navigation/player_controller.hpp"
#include "platform/game_object.hpp"
#include "platform/tween.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <time.h>
#include <vector>

namespace {

// This thread's CPU time: a frame's own cost, without the time the machine gave other processes.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Each frame's CPU time, and what the slowest say against the median.
struct FrameTimes {
    std::vector<double> frames;
    void step(qt::Engine& e, float dt) {
        const double t0 = threadSeconds();
        e.step(dt);
        frames.push_back(threadSeconds() - t0);
    }
    void report(benchmark::State& state) const {
        if (frames.empty()) return;
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        state.counters["median_frame_us"] = median * 1e6;
        state.counters["max_frame_us"] = sorted.back() * 1e6;
        state.counters["max_over_median"] = median > 0 ? sorted.back() / median : 0;
        state.counters["p99_over_median"] =
            median > 0 ? sorted[sorted.size() * 99 / 100] / median : 0;
        if (std::getenv("QT_BENCH_FRAMES")) // the slow frames, by their place in the run
            for (std::size_t i = 0; i < frames.size(); ++i)
                if (frames[i] > 2 * median)
                    std::fprintf(stderr, "frame %zu: %.0f us\n", i, frames[i] * 1e6);
    }
};

// A floor of side × side blocks (the content conventions: a solid box and a trigger child each),
// with or without the heroine, built once per process and stepped past its first frames.
qt::bench::World& floorLevel(int side, bool heroine) {
    static std::map<std::pair<int, bool>, qt::bench::World*> built;
    qt::bench::World*& w = built[{side, heroine}];
    if (!w) {
        w = new qt::bench::World;
        qt::bench::loadInto(*w, qt::bench::levelJson({side, 0, -1, 0, heroine}), "floor");
        for (int i = 0; i < 3; ++i) w->engine->step(0.02f);
    }
    return *w;
}

// One frame of 0.02 s, so that every frame runs one physics step: the frame a level at rest costs
// five times in six at 60 Hz.
void BM_IdleFramePerBlock(benchmark::State& state) {
    const int side = int(state.range(0));
    qt::Engine& e = *floorLevel(side, false).engine;
    for (auto _ : state) e.step(0.02f);
    state.counters["blocks"] = double(side * side);
    // Time per block (the inverse of a rate per iteration).
    state.counters["per_block"] =
        benchmark::Counter(double(side * side), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFramePerBlock)->Arg(71)->Arg(141)->Unit(benchmark::kMicrosecond);

// The 100 × 100 floor with the heroine standing: the walking case's floor.
void BM_IdleFrameHeroine(benchmark::State& state) {
    qt::Engine& e = *floorLevel(100, true).engine;
    FrameTimes times;
    times.frames.reserve(1 << 16);
    for (auto _ : state) times.step(e, 1.0f / 60.0f);
    times.report(state);
}
BENCHMARK(BM_IdleFrameHeroine)->Unit(benchmark::kMicrosecond);

// The heroine walks from one corner of the floor to the other and back, at 60 frames a second:
// her probe meets and leaves a trigger every few frames, the overlap book and the collider tree
// change under her. A new walk is set up outside the timing. Each frame's CPU time is kept too:
// the slowest against the median says whether any frame hitches.
void BM_WalkingFrame(benchmark::State& state) {
    qt::Engine& e = *floorLevel(100, true).engine;
    auto* pc = e.findObjectOfType<qt::PlayerController>();
    qt::Transform* corners[] = {&e.findById(qt::bench::blockId(99, 99))->transform(),
                                &e.findById(qt::bench::blockId(0, 0))->transform()};
    int leg = 0;
    auto startWalk = [&] {
        if (!pc->currentCube) return false;
        pc->clickedCube = corners[leg++ % 2];
        return pc->FindPath();
    };
    FrameTimes times;
    times.frames.reserve(1 << 16);
    e.step(1.0f / 60.0f);
    if (!startWalk()) {
        state.SkipWithError("the heroine stands on no block");
        return;
    }
    for (auto _ : state) {
        times.step(e, 1.0f / 60.0f);
        if (!pc->walking) {
            state.PauseTiming();
            e.step(1.0f / 60.0f); // lands on the block
            if (!startWalk()) {
                state.SkipWithError("the heroine stands on no block");
                break;
            }
            state.ResumeTiming();
        }
    }
    e.tweens().kill(pc->transform());
    times.report(state);
    state.counters["walks"] = double(leg);
}
BENCHMARK(BM_WalkingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The first physics step of a freshly loaded 100 × 100 floor: every collider joins the world, the
// collider tree is built and the overlaps of the whole level begin. The load and the first
// frame's begin hooks are not timed.
void BM_FirstStep(benchmark::State& state) {
    const qt::Json level = qt::bench::levelJson({100, 0, -1, 0, false});
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<qt::bench::World>();
        qt::bench::loadInto(*w, level, "first");
        w->engine->step(0); // the first frame's begin hooks: not physics
        state.ResumeTiming();
        w->engine->step(0.02f);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStep)->Unit(benchmark::kMillisecond);

} // namespace
