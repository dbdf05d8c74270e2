// Scheduled calls: 20 behaviours each asking for a call every frame with a 9 s delay at 60 frames
// per second (10,800 pending), against a bare std::priority_queue of the same requests.
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <queue>

namespace {

void BM_SchedulerFloor(benchmark::State& state) {
    struct Req {
        double due;
        std::uint64_t order;
        int who;
        bool operator<(const Req& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    std::priority_queue<Req> q;
    std::uint64_t order = 0;
    double now = 0;
    int calls = 0;
    for (int f = 0; f < 540; ++f, now += 1.0 / 60)
        for (int b = 0; b < 20; ++b) q.push({now + 9.0, order++, b});
    for (auto _ : state) {
        now += 1.0 / 60;
        for (int b = 0; b < 20; ++b) q.push({now + 9.0, order++, b});
        while (!q.empty() && q.top().due <= now) {
            calls += q.top().who >= 0;
            q.pop();
        }
        benchmark::DoNotOptimize(calls);
    }
    state.counters["pending"] = double(q.size());
}
BENCHMARK(BM_SchedulerFloor);

void BM_SchedulerEngine(benchmark::State& state) {
    qt::bench::World w;
    std::vector<qt::bench::Pinger*> pingers;
    for (int i = 0; i < 20; ++i)
        pingers.push_back(&w.engine->createObject("P").addComponent<qt::bench::Pinger>());
    w.engine->step(1.0f / 60);
    for (int f = 0; f < 540; ++f) {
        for (auto* p : pingers) w.engine->scheduleCall(*p, "Ping", 9.0f);
        w.engine->step(1.0f / 60);
    }
    for (auto _ : state) {
        for (auto* p : pingers) w.engine->scheduleCall(*p, "Ping", 9.0f);
        w.engine->step(1.0f / 60);
    }
    state.counters["pending"] = double(w.engine->scheduler().pending());
}
BENCHMARK(BM_SchedulerEngine);

} // namespace
