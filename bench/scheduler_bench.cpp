// Scheduled calls: 20 behaviours each asking for a call every frame with a 9 s delay at 60 frames
// per second (10,800 pending), against a bare std::priority_queue of the same requests.
//
// The engine case is the scheduler's whole share of a frame: the requests by action name and the
// frame's due-call step (pop in due-time then request order, call the action under the
// dispatcher). The same loop inside complete engine frames is shown beside it; those frames also
// carry the rest of the frame (physics of the empty world, input, tweens).
#include "bench_support.hpp"

#include <benchmark/benchmark.h>

#include <queue>

namespace {

constexpr int kBehaviours = 20;
constexpr int kWarmFrames = 540; // 9 s at 60 fps: the queue is full from then on
constexpr double kFrame = 1.0 / 60;

void BM_SchedulerFloor(benchmark::State& state) {
    struct Req {
        double due;
        std::uint64_t order;
        qt::bench::Pinger* who;
        bool operator<(const Req& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    std::vector<qt::bench::Pinger> pingers(kBehaviours);
    std::priority_queue<Req> q;
    std::uint64_t order = 0;
    double now = 0;
    for (int f = 0; f < kWarmFrames; ++f, now += kFrame)
        for (auto& p : pingers) q.push({now + 9.0, order++, &p});
    for (auto _ : state) {
        now += kFrame;
        for (auto& p : pingers) q.push({now + 9.0, order++, &p});
        while (!q.empty() && q.top().due <= now) {
            q.top().who->Ping();
            q.pop();
        }
    }
    benchmark::DoNotOptimize(pingers[0].calls);
    state.counters["pending"] = double(q.size());
}
BENCHMARK(BM_SchedulerFloor);

struct Pingers {
    qt::bench::World w;
    std::vector<qt::bench::Pinger*> all;
    Pingers() {
        for (int i = 0; i < kBehaviours; ++i)
            all.push_back(&w.engine->createObject("P").addComponent<qt::bench::Pinger>());
        w.engine->step(float(kFrame));
    }
};

void BM_SchedulerEngine(benchmark::State& state) {
    Pingers p;
    qt::Engine& e = *p.w.engine;
    const qt::ActionInfo* ping = p.all[0]->typeInfo()->findAction("Ping");
    auto frame = [&] {
        e.time().time += kFrame;
        for (auto* b : p.all) e.scheduleCall(*b, "Ping", 9.0f);
        qt::Scheduler::Call call;
        qt::Behaviour* target = nullptr;
        while (e.scheduler().popDue(e.time().time, call, target))
            e.invokeAction(*target, *ping, qt::ActionArg{});
    };
    for (int f = 0; f < kWarmFrames; ++f) frame();
    for (auto _ : state) frame();
    state.counters["pending"] = double(e.scheduler().pending());
}
BENCHMARK(BM_SchedulerEngine);

void BM_SchedulerEngineFrames(benchmark::State& state) {
    Pingers p;
    qt::Engine& e = *p.w.engine;
    for (int f = 0; f < kWarmFrames; ++f) {
        for (auto* b : p.all) e.scheduleCall(*b, "Ping", 9.0f);
        e.step(float(kFrame));
    }
    for (auto _ : state) {
        for (auto* b : p.all) e.scheduleCall(*b, "Ping", 9.0f);
        e.step(float(kFrame));
    }
    state.counters["pending"] = double(e.scheduler().pending());
}
BENCHMARK(BM_SchedulerEngineFrames);

} // namespace
