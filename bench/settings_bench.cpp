// Settings: a write of an unchanged value every frame costs nanoseconds and touches no disk; a
// changed value costs one atomic write at the end of that frame.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_SettingsUnchangedWrite(benchmark::State& state) {
    qt::bench::World w;
    qt::SettingsStore& s = w.engine->settings();
    s.set("boolIsSet", 1);
    s.flush();
    for (auto _ : state) {
        s.set("boolIsSet", 1);
        benchmark::DoNotOptimize(s.dirty());
    }
    if (s.dirty()) state.SkipWithError("an unchanged write marked the store dirty");
}
BENCHMARK(BM_SettingsUnchangedWrite);

void BM_SettingsRead(benchmark::State& state) {
    qt::bench::World w;
    qt::SettingsStore& s = w.engine->settings();
    s.set("Save", 3);
    for (auto _ : state) benchmark::DoNotOptimize(s.get("Save", 0));
}
BENCHMARK(BM_SettingsRead);

void BM_SettingsChangedFlush(benchmark::State& state) {
    qt::bench::World w;
    qt::SettingsStore& s = w.engine->settings();
    int v = 0;
    for (auto _ : state) {
        s.set("levelReached", ++v);
        s.flush();
    }
}
BENCHMARK(BM_SettingsChangedFlush)->Unit(benchmark::kMicrosecond);

} // namespace
