// Memory: heap bytes per block (object, transform, Walkable, solid and trigger colliders, mesh,
// the trigger child with testTrigger; Bullet's share included) and for the 10,000-behaviour level.
// Counted as mallinfo2 deltas around building the scene from already parsed JSON, so the JSON tree
// itself is not counted, and as the live bytes of a counting operator new over a whole load of a
// 10,000-block level (parse and release of its document included), with the high-water mark of
// those bytes during a load from the scene file. Each case runs once: it reports counters, not
// time.
#include "bench_support.hpp"
#include "support/counting_new.hpp"

#include "content/scene_file.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// The live operator new bytes a 100 × 100 floor keeps once loaded from its scene text and stepped
// once (its document parsed and released on the way), per block.
void BM_MemoryCountedPerBlock(benchmark::State& state) {
    const int side = 100;
    const std::string text = qt::bench::levelJson({side, 0, -1, 0, false}).dump();
    const std::string small = qt::bench::levelJson({1, 0, -1, 0, false}).dump();
    auto kept = [](const std::string& scene) {
        qt::bench::World w;
        w.engine->step(0);
        const long long before = qt::counting::liveBytes();
        qt::bench::loadInto(w, qt::parseJsonText(scene, "counted.json"), "counted");
        w.engine->step(0.02f);
        return double(qt::counting::liveBytes() - before);
    };
    double perBlock = 0, docPerBlock = 0;
    kept(text); // the process-wide handle table grows to the level's size once, ahead
    for (auto _ : state) {
        perBlock = (kept(text) - kept(small)) / double(side * side - 1);
        // The parsed document alone, for comparison: what a load holds besides the level.
        const long long before = qt::counting::liveBytes();
        const qt::Json doc = qt::parseJsonText(text, "counted.json");
        docPerBlock = double(qt::counting::liveBytes() - before) / double(side * side);
    }
    state.counters["bytes_per_block"] = perBlock;
    state.counters["document_per_block"] = docPerBlock;
    state.counters["text_per_block"] = double(text.size()) / double(side * side);
}
BENCHMARK(BM_MemoryCountedPerBlock)->Iterations(1)->Unit(benchmark::kMillisecond);

// The most a load of the 100 × 100 floor from its scene file holds at once (file text, the object
// being read, references waiting for their objects, the level as it grows), against what the
// level keeps once loaded: the least any load holds at its worst moment. Per block.
void BM_MemoryLoadPeakPerBlock(benchmark::State& state) {
    const int side = 100;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qt-bench-peak-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << qt::bench::levelJson({side, 0, -1, 0, false}).dump();
    double peak = 0, kept = 0;
    for (auto _ : state) {
        qt::bench::World w;
        qt::ContentLoader loader;
        w.engine->setBuildList({qt::SceneEntry{"peak", file.string()}}, &loader);
        w.engine->step(0);
        const long long before = qt::counting::liveBytes();
        qt::counting::beginPeak();
        std::string error;
        if (!w.engine->loadSceneNow(0, error)) state.SkipWithError(error.c_str());
        qt::counting::endPeak();
        peak = double(qt::counting::peakBytes() - before) / double(side * side);
        kept = double(qt::counting::liveBytes() - before) / double(side * side);
    }
    std::filesystem::remove(file);
    state.counters["peak_per_block"] = peak;
    state.counters["kept_per_block"] = kept;
    state.counters["peak_vs_kept"] = kept > 0 ? peak / kept : 0;
}
BENCHMARK(BM_MemoryLoadPeakPerBlock)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
