// Memory: heap bytes per block (object, transform, Walkable, solid and trigger colliders, mesh,
// the trigger child with testTrigger; Bullet's share included) and for the 10,000-behaviour level.
// Counted as mallinfo2 deltas around building the scene from already parsed JSON, so the JSON tree
// itself is not counted. Each case runs once: it reports counters, not time.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

namespace {

// Heap bytes that building `shape` into a fresh engine keeps; `inPlay`: after one physics step
// too (Bullet's overlap pairs of the triggers then exist).
double levelBytes(const qt::bench::LevelShape& shape, bool inPlay = false) {
    const qt::Json j = qt::bench::levelJson(shape);
    qt::bench::World w;
    w.engine->step(0); // the engine's own first-frame allocations are not the level's
    const std::size_t before = qt::bench::heapInUse();
    qt::bench::loadInto(w, j, "memory");
    w.engine->step(inPlay ? 0.02f : 0.0f);
    return double(qt::bench::heapInUse()) - double(before);
}

void BM_MemoryPerBlock(benchmark::State& state) {
    const int side = int(state.range(0));
    const int blocks = side * side - 1;
    double perBlock = 0, inPlay = 0;
    for (auto _ : state) {
        perBlock = (levelBytes({side, 0, -1, 0, false}) - levelBytes({1, 0, -1, 0, false})) /
                   double(blocks);
        inPlay =
            (levelBytes({side, 0, -1, 0, false}, true) - levelBytes({1, 0, -1, 0, false}, true)) /
            double(blocks);
    }
    state.counters["bytes_per_block"] = perBlock;
    state.counters["in_play"] = inPlay;
}
BENCHMARK(BM_MemoryPerBlock)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryTickLevel(benchmark::State& state) {
    double bytes = 0;
    double inPlay = 0;
    for (auto _ : state) {
        bytes = levelBytes({70, 199, 100, 10, false});
        inPlay = levelBytes({70, 199, 100, 10, false}, true);
    }
    state.counters["bytes"] = bytes;
    state.counters["in_play"] = inPlay;
    state.counters["bytes_per_block"] = bytes / (70.0 * 70.0);
}
BENCHMARK(BM_MemoryTickLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
