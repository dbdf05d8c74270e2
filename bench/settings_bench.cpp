// Settings: a write of an unchanged value every frame costs nanoseconds and touches no disk; a
// changed value costs one atomic write at the end of that frame. The disk cases check what they
// claim (the file is left alone, or holds the frame's value with no temporary file left over) and
// fail the case otherwise.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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

// Whole frames (dt 0) that each write the value already held: the file is never rewritten.
void BM_SettingsUnchangedFrame(benchmark::State& state) {
    qt::bench::World w;
    qt::SettingsStore& s = w.engine->settings();
    s.set("boolIsSet", 1);
    w.engine->step(0); // the first write reaches the disk at the end of its frame
    const auto written = std::filesystem::last_write_time(s.file());
    for (auto _ : state) {
        s.set("boolIsSet", 1);
        w.engine->step(0);
    }
    if (std::filesystem::last_write_time(s.file()) != written)
        state.SkipWithError("an unchanged write rewrote the settings file");
}
BENCHMARK(BM_SettingsUnchangedFrame);

// Whole frames that each change a value: one atomic write (temporary file, flush, rename) at the
// end of every frame.
void BM_SettingsChangedFrame(benchmark::State& state) {
    qt::bench::World w;
    qt::SettingsStore& s = w.engine->settings();
    int v = 0;
    for (auto _ : state) {
        s.set("levelReached", ++v);
        w.engine->step(0);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(w.dir)) ++files;
    if (s.dirty() || files != 1)
        state.SkipWithError("the frame did not leave exactly one settings file behind");
    else if (fileText(s.file()).find(std::to_string(v)) == std::string::npos)
        state.SkipWithError("the settings file does not hold the last frame's value");
    state.counters["files"] = double(files);
}
BENCHMARK(BM_SettingsChangedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
