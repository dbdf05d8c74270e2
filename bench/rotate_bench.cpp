// Rotations: what keeping stored rotations exact costs. 10,000 eased turns a frame as plain float
// products (the floor any rotate tween must pay), the same products kept at unit length and landed
// on whole quarter turns (what every rotation write now does), and 10,000 rotate tweens through
// the engine's transforms.
#include "bench_support.hpp"

#include "platform/math.hpp"
#include "platform/transform.hpp"
#include "platform/tween.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCount = 10000;
constexpr float kDuration = 1000.0f; // longer than any run: every tween is mid-flight throughout
constexpr float kDt = 1.0f / 60;

qt::Vec3 axisOf(int i) {
    return i % 3 == 0 ? qt::Vec3(1, 0, 0) : i % 3 == 1 ? qt::Vec3(0, 1, 0) : qt::Vec3(0, 0, 1);
}

// Eased turns of a quarter about each item's axis; `exact` sends each through exactRotation.
template <bool exact> void eased(benchmark::State& state) {
    std::vector<qt::Quat> from(kCount, qt::eulerToQuat({0, 90, 0})), out(kCount);
    float t = 0;
    for (auto _ : state) {
        t = t >= 1 ? 0 : t + kDt / kDuration;
        const float u = 1 - t, e = 1 - u * u; // out-quad, the default ease
        for (int i = 0; i < kCount; ++i) {
            const qt::Quat q = qt::angleAxis(90.0f * e, axisOf(i)) * from[std::size_t(i)];
            out[std::size_t(i)] = exact ? qt::exactRotation(q) : q;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_RotationPlain(benchmark::State& state) {
    eased<false>(state);
}
BENCHMARK(BM_RotationPlain);
void BM_RotationExact(benchmark::State& state) {
    eased<true>(state);
}
BENCHMARK(BM_RotationExact);

void BM_RotateTweenEngine(benchmark::State& state) {
    static auto* world = new qt::bench::World; // kept for the process: no setup cost per run
    static std::vector<qt::Transform*> objects = [] {
        std::vector<qt::Transform*> v;
        for (int i = 0; i < kCount; ++i) v.push_back(&world->engine->createObject("R").transform());
        return v;
    }();
    qt::TweenManager& tweens = world->engine->tweens();
    std::uint64_t frame = std::uint64_t(world->engine->time().frame) + 1;
    tweens.clear();
    for (int i = 0; i < kCount; ++i)
        tweens.play(qt::rotateBy(*objects[std::size_t(i)], axisOf(i), 90.0f, kDuration));
    tweens.update(0, frame++); // they start at the first update of a later frame
    for (auto _ : state) tweens.update(kDt, frame++);
    tweens.clear();
}
BENCHMARK(BM_RotateTweenEngine);

} // namespace
