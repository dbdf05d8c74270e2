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
// frame's begin hooks are not timed. The step after it (the level at rest) is timed on its own,
// in thread CPU time, for the hitch against a steady step.
void BM_FirstStep(benchmark::State& state) {
    const qt::Json level = qt::bench::levelJson({100, 0, -1, 0, false});
    double steady = 0, first = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<qt::bench::World>();
        qt::bench::loadInto(*w, level, "first");
        w->engine->step(0); // the first frame's begin hooks: not physics
        state.ResumeTiming();
        const double t0 = threadSeconds();
        w->engine->step(0.02f);
        const double t1 = threadSeconds();
        state.PauseTiming();
        w->engine->step(0.02f);
        steady += threadSeconds() - t1;
        first += t1 - t0;
        ++runs;
        w.reset();
        state.ResumeTiming();
    }
    state.counters["steady_step_us"] = steady / runs * 1e6;
    state.counters["first_over_steady"] = steady > 0 ? first / steady : 0;
}
BENCHMARK(BM_FirstStep)->Unit(benchmark::kMillisecond);

// The floor of the first step: the same 20,000 boxes (a unit block and a 0.6 trigger above
// its middle, per cell) as plain arrays, their world boxes, a tree of them built by median
// splits, every trigger's query with the exact test (the boxes are not turned, so it is the
// interval test) and the begun pairs sorted by creation order: what the step has to do, without
// a scene around it.
void BM_FirstStepFloor(benchmark::State& state) {
    struct Box {
        qt::Vec3 centre, half;
        bool trigger;
    };
    std::vector<Box> level;
    for (int x = 0; x < 100; ++x)
        for (int z = 0; z < 100; ++z) {
            level.push_back({qt::Vec3(x, 0, z), qt::Vec3(0.5f), false});
            level.push_back({qt::Vec3(x, 0.5f, z), qt::Vec3(0.3f), true});
        }
    struct Item {
        qt::Vec3 min, max;
        std::uint32_t index;
    };
    struct Node {
        qt::Vec3 min, max;
        std::int32_t first, count;
    };
    constexpr int kLeaf = 8;
    auto touches = [](const Item& a, const Item& b) {
        return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) &
               (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
    };
    std::size_t pairs = 0;
    for (auto _ : state) {
        std::vector<Item> items(level.size());
        for (std::size_t i = 0; i < level.size(); ++i)
            items[i] = {level[i].centre - level[i].half, level[i].centre + level[i].half,
                        std::uint32_t(i)};
        std::vector<Node> nodes;
        nodes.reserve(2 * (items.size() + kLeaf - 1) / kLeaf);
        // Top-down median splits along the widest spread, children next to each other.
        struct Job {
            std::int32_t node, lo, hi;
        };
        std::vector<Job> jobs{{0, 0, std::int32_t(items.size())}};
        nodes.push_back({});
        while (!jobs.empty()) {
            const Job j = jobs.back();
            jobs.pop_back();
            qt::Vec3 mn = items[std::size_t(j.lo)].min, mx = items[std::size_t(j.lo)].max;
            for (std::int32_t i = j.lo + 1; i < j.hi; ++i) {
                mn = glm::min(mn, items[std::size_t(i)].min);
                mx = glm::max(mx, items[std::size_t(i)].max);
            }
            Node& n = nodes[std::size_t(j.node)];
            n.min = mn;
            n.max = mx;
            if (j.hi - j.lo <= kLeaf) {
                n.first = j.lo;
                n.count = j.hi - j.lo;
                continue;
            }
            const qt::Vec3 spread = mx - mn;
            const int axis =
                spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
            const std::int32_t mid = j.lo + (j.hi - j.lo + kLeaf - 1) / kLeaf / 2 * kLeaf;
            std::nth_element(items.begin() + j.lo, items.begin() + mid, items.begin() + j.hi,
                             [axis](const Item& a, const Item& b) {
                                 return a.min[axis] + a.max[axis] < b.min[axis] + b.max[axis];
                             });
            n.first = std::int32_t(nodes.size());
            n.count = 0;
            jobs.push_back({n.first, j.lo, mid});
            jobs.push_back({n.first + 1, mid, j.hi});
            nodes.push_back({});
            nodes.push_back({});
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> begun;
        begun.reserve(level.size() / 2);
        for (const Item& t : items) {
            if (!level[t.index].trigger) continue;
            std::int32_t stack[64];
            int top = 0;
            stack[top++] = 0;
            while (top > 0) {
                const Node& n = nodes[std::size_t(stack[--top])];
                if (!((t.min.x <= n.max.x) & (n.min.x <= t.max.x) & (t.min.y <= n.max.y) &
                      (n.min.y <= t.max.y) & (t.min.z <= n.max.z) & (n.min.z <= t.max.z)))
                    continue;
                if (n.count == 0) {
                    stack[top++] = n.first;
                    stack[top++] = n.first + 1;
                    continue;
                }
                for (std::int32_t i = n.first; i < n.first + n.count; ++i) {
                    const Item& o = items[std::size_t(i)];
                    if (o.index == t.index || (level[o.index].trigger && o.index < t.index))
                        continue;
                    if (!touches(t, o)) continue;
                    begun.push_back({t.index, o.index});
                    if (level[o.index].trigger) begun.push_back({o.index, t.index});
                }
            }
        }
        std::sort(begun.begin(), begun.end());
        pairs = begun.size();
        benchmark::DoNotOptimize(begun.data());
    }
    state.counters["overlaps"] = double(pairs);
}
BENCHMARK(BM_FirstStepFloor)->Unit(benchmark::kMillisecond);

} // namespace
