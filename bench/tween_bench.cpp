// Tweens: 10,000 move tweens running at once, against a plain interpolation loop over the same
// data.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCount = 10000;

void BM_TweenFloor(benchmark::State& state) {
    struct Item {
        qt::Vec3 from, to, pos;
    };
    std::vector<Item> items(kCount);
    for (int i = 0; i < kCount; ++i)
        items[i] = {qt::Vec3(0), qt::Vec3(float(i), 1, 2), qt::Vec3(0)};
    float t = 0;
    for (auto _ : state) {
        t = t >= 1 ? 0 : t + 1.0f / 600;
        const float e = 1 - (1 - t) * (1 - t);
        for (Item& it : items) it.pos = it.from + (it.to - it.from) * e;
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_TweenFloor);

void BM_TweenEngine(benchmark::State& state) {
    qt::bench::World w;
    std::vector<qt::Transform*> objs;
    for (int i = 0; i < kCount; ++i) objs.push_back(&w.engine->createObject("T").transform());
    std::uint64_t frame = 1;
    auto restart = [&] {
        for (int i = 0; i < kCount; ++i)
            w.engine->tweens().play(qt::moveTo(*objs[i], qt::Vec3(float(i), 1, 2), 1000.0f));
        w.engine->tweens().update(0, frame++);
    };
    restart();
    for (auto _ : state) {
        w.engine->tweens().update(1.0f / 60, frame++);
        if (w.engine->tweens().activeCount() == 0) restart();
    }
}
BENCHMARK(BM_TweenEngine);

} // namespace
