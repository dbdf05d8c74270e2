// Frame tick: a level of 10,000 behaviours (blocks with their triggers, rotation watchers, a
// GameManager with 100 path conditions) stepped by the engine, against a bare loop that calls the
// same behaviours' onTick with no engine around it. Also a shipped level's whole frame, physics
// included.
#include "bench_support.hpp"

#include "mechanisms/rotation_watchers.hpp"
#include "navigation/game_manager.hpp"
#include "navigation/test_trigger.hpp"
#include "navigation/walkable.hpp"

#include <benchmark/benchmark.h>

namespace {

// 70 × 70 blocks (Walkable + testTrigger each: 9,800), 199 watchers and one manager: 10,000.
constexpr qt::bench::LevelShape kTickLevel{70, 199, 100, 10, false};

// Built once per process and kept (never torn down): every run of a case reuses it, so a run
// costs no setup.
qt::bench::World& tickLevel() {
    static qt::bench::World* w = [] {
        auto* world = new qt::bench::World;
        qt::bench::loadInto(*world, qt::bench::levelJson(kTickLevel), "tick");
        world->engine->step(0); // begin every behaviour; drop those without a tick from the list
        world->engine->step(0);
        return world;
    }();
    return *w;
}

void countBehaviours(benchmark::State& state, qt::Engine& e) {
    std::size_t n = 0;
    for (qt::GameObject* o : e.objects())
        for (const auto& c : o->components())
            if (dynamic_cast<qt::Behaviour*>(c.get())) ++n;
    state.counters["behaviours"] = double(n);
}

void BM_FrameTickFloor(benchmark::State& state) {
    qt::Engine& e = *tickLevel().engine;
    // The behaviours with a per-frame hook, in the engine's order (blocks first, then the
    // watchers and the manager, as the scene lists them).
    std::vector<qt::Behaviour*> ticking;
    for (auto* t : e.findObjectsOfType<qt::testTrigger>()) ticking.push_back(t);
    for (auto* w : e.findObjectsOfType<qt::checkRotation>()) ticking.push_back(w);
    for (auto* g : e.findObjectsOfType<qt::GameManager>()) ticking.push_back(g);
    for (auto _ : state)
        for (qt::Behaviour* b : ticking) b->onTick();
    countBehaviours(state, e);
    state.counters["ticking"] = double(ticking.size());
}
BENCHMARK(BM_FrameTickFloor)->Unit(benchmark::kMicrosecond);

// dt 0: the whole frame but for physics steps (no time passes, so no fixed step is due); the
// physics of the same level is measured on its own below.
void BM_FrameTickEngine(benchmark::State& state) {
    qt::Engine& e = *tickLevel().engine;
    for (auto _ : state) e.step(0);
    countBehaviours(state, e);
}
BENCHMARK(BM_FrameTickEngine)->Unit(benchmark::kMicrosecond);

// The same level with one physics step every frame (dt = the fixed step): 20,000 colliders at
// rest, 10,000 of them triggers.
void BM_FrameTickEngineWithPhysics(benchmark::State& state) {
    qt::Engine& e = *tickLevel().engine;
    for (auto _ : state) e.step(0.02f);
}
BENCHMARK(BM_FrameTickEngineWithPhysics)->Unit(benchmark::kMicrosecond);

// A shipped level's whole frame: every frame runs one physics step (dt = the fixed step), the
// worst steady frame at 60 fps.
void BM_DemoLevelFrame(benchmark::State& state) {
    static qt::bench::World* w = [] {
        auto* world = new qt::bench::World;
        qt::bench::loadInto(*world, qt::bench::shippedScene("level_1.scene.json"), "level_1");
        for (int i = 0; i < 3; ++i) world->engine->step(0.02f);
        return world;
    }();
    for (auto _ : state) w->engine->step(0.02f);
    countBehaviours(state, *w->engine);
    state.counters["objects"] = double(w->engine->objects().size());
}
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
