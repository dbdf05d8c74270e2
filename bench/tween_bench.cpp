// Tweens: 10,000 move tweens running at once, against plain interpolation loops over the same
// data. The floor writes each eased position into the same 10,000 transforms (any tween module
// must at least do that); the arithmetic-only loop over a flat array is shown beside it as the
// bare cost of the maths.
#include "bench_support.hpp"

#include "platform/transform.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCount = 10000;
constexpr float kDuration = 1000.0f; // longer than any run: every tween is mid-flight throughout
constexpr float kDt = 1.0f / 60;

qt::Vec3 endOf(int i) {
    return qt::Vec3(float(i % 100), 1, float(i / 100));
}

// The world the engine case and the transform floor share, built once per process.
struct TweenWorld {
    qt::bench::World world;
    std::vector<qt::Transform*> objects;
    TweenWorld() {
        for (int i = 0; i < kCount; ++i)
            objects.push_back(&world.engine->createObject("T").transform());
    }
};
TweenWorld& tweenWorld() {
    static auto* w = new TweenWorld; // kept for the process: no setup cost per run
    return *w;
}

void BM_TweenArithmetic(benchmark::State& state) {
    struct Item {
        qt::Vec3 from, to, pos;
    };
    std::vector<Item> items(kCount);
    for (int i = 0; i < kCount; ++i) items[i] = {qt::Vec3(0), endOf(i), qt::Vec3(0)};
    float t = 0;
    for (auto _ : state) {
        t = t >= 1 ? 0 : t + kDt / kDuration;
        const float e = 1 - (1 - t) * (1 - t);
        for (Item& it : items) it.pos = it.from + (it.to - it.from) * e;
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_TweenArithmetic);

void BM_TweenFloor(benchmark::State& state) {
    TweenWorld& w = tweenWorld();
    struct Item {
        qt::Transform* target;
        qt::Vec3 from, to;
        float elapsed, duration;
    };
    std::vector<Item> items;
    for (int i = 0; i < kCount; ++i)
        items.push_back({w.objects[std::size_t(i)], w.objects[std::size_t(i)]->position(), endOf(i),
                         0.0f, kDuration});
    for (auto _ : state) {
        for (Item& it : items) {
            it.elapsed += kDt;
            const float u = 1 - it.elapsed / it.duration; // out-quad, the default ease
            it.target->setPosition(it.from + (it.to - it.from) * (1 - u * u));
        }
    }
}
BENCHMARK(BM_TweenFloor);

void BM_TweenEngine(benchmark::State& state) {
    TweenWorld& w = tweenWorld();
    qt::TweenManager& tweens = w.world.engine->tweens();
    std::uint64_t frame = std::uint64_t(w.world.engine->time().frame) + 1;
    tweens.clear();
    for (int i = 0; i < kCount; ++i)
        tweens.play(qt::moveTo(*w.objects[std::size_t(i)], endOf(i), kDuration));
    tweens.update(0, frame++); // they start at the first update of a later frame
    for (auto _ : state) tweens.update(kDt, frame++);
    state.counters["active"] = double(tweens.activeCount());
    tweens.clear();
}
BENCHMARK(BM_TweenEngine);

} // namespace
