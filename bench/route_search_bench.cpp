// Route search (tap to route): the game's exact search against a plain breadth-first search over
// the same graph — the floor, since no search can do less than visit what it reaches once.
#include "bench_support.hpp"

#include "navigation/player_controller.hpp"
#include "navigation/route_search.hpp"
#include "navigation/walkable.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

qt::WalkGraph chain(int n) {
    qt::WalkGraph g;
    for (int i = 0; i < n; ++i) {
        g.addBlock();
        if (i > 0) g.addEdge(i - 1, true);
        if (i + 1 < n) g.addEdge(i + 1, true);
    }
    return g;
}

// A binary tree of n blocks, linked both ways (a branching level).
qt::WalkGraph tree(int n) {
    qt::WalkGraph g;
    for (int i = 0; i < n; ++i) {
        g.addBlock();
        if (i > 0) g.addEdge((i - 1) / 2, true);
        for (int c : {2 * i + 1, 2 * i + 2})
            if (c < n) g.addEdge(c, true);
    }
    return g;
}

qt::WalkGraph floorOf(int side) {
    qt::WalkGraph g;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            g.addBlock();
            const int i = z * side + x;
            if (x > 0) g.addEdge(i - 1, true);
            if (x + 1 < side) g.addEdge(i + 1, true);
            if (z > 0) g.addEdge(i - side, true);
            if (z + 1 < side) g.addEdge(i + side, true);
        }
    return g;
}

qt::WalkGraph graphFor(int kind, int size) {
    switch (kind) {
    case 0:
        return chain(size);
    case 1:
        return tree(size);
    default:
        return floorOf(size);
    }
}

void plainBfs(const qt::WalkGraph& g, int start, int goal, std::vector<int>& link,
              std::vector<int>& queue) {
    link.assign(std::size_t(g.blocks()), -2);
    queue.clear();
    queue.push_back(start);
    link[std::size_t(start)] = -1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int b = queue[head];
        if (b == goal) return;
        for (int e = g.first[std::size_t(b)]; e < g.first[std::size_t(b) + 1]; ++e) {
            const int t = g.open[std::size_t(e)]; // the same flat array the search reads
            if (t >= 0 && link[std::size_t(t)] == -2) {
                link[std::size_t(t)] = b;
                queue.push_back(t);
            }
        }
    }
}

// A route is only found once it is walked back from the goal: the floor lays it out too.
void walkLinks(const std::vector<int>& link, int start, int goal, std::vector<int>& route) {
    route.clear();
    for (int b = goal; b != start && b >= 0; b = link[std::size_t(b)]) route.push_back(b);
}

void BM_RouteFloor(benchmark::State& state) {
    const qt::WalkGraph g = graphFor(int(state.range(0)), int(state.range(1)));
    const int goal = g.blocks() - 1;
    std::vector<int> link, queue, route;
    for (auto _ : state) {
        plainBfs(g, 0, goal, link, queue);
        walkLinks(link, 0, goal, route);
        benchmark::DoNotOptimize(route.data());
    }
}

void BM_RouteExact(benchmark::State& state) {
    const qt::WalkGraph g = graphFor(int(state.range(0)), int(state.range(1)));
    const int goal = g.blocks() - 1;
    qt::RouteSearch s;
    std::vector<int> route;
    for (auto _ : state) {
        qt::runRouteSearch(g, 0, goal, s);
        qt::walkBack(s, 0, goal, g.blocks(), route);
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["entries"] = double(s.entries);
    state.counters["bounded"] = s.bounded ? 1 : 0;
}

// (kind, size): chain of 1,000; tree of 200; floors of 10×10, 30×30, 100×100.
#define ROUTE_CASES ->Args({0, 1000})->Args({1, 200})->Args({2, 10})->Args({2, 30})->Args({2, 100})
BENCHMARK(BM_RouteFloor) ROUTE_CASES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteExact) ROUTE_CASES->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The controller's whole tap path on a 100 × 100 floor of content-convention blocks (10,000
// Walkables with trigger children, loaded from a scene file): search from one corner to the
// other, store the links, lay out finalPath and build the walk. The tweens it builds are killed
// before the next tap, as a tap during a walk would. changed:0 taps an unchanged level, so the
// scene's blocks are numbered once; changed:1 closes and reopens one connection before each tap,
// as a watcher would, so every tap numbers them again.
void BM_TapPath(benchmark::State& state) {
    const bool changed = state.range(0) != 0;
    static qt::bench::World* w = [] {
        auto* world = new qt::bench::World;
        qt::bench::loadInto(*world, qt::bench::levelJson({100, 0, -1, 10, true}), "tap");
        world->engine->step(0);
        return world;
    }();
    qt::Engine& e = *w->engine;
    auto* pc = e.findObjectOfType<qt::PlayerController>();
    pc->currentCube = &e.findById(qt::bench::blockId(0, 0))->transform();
    pc->clickedCube = &e.findById(qt::bench::blockId(99, 99))->transform();
    auto* gate = e.findById(qt::bench::blockId(50, 0))->getComponent<qt::Walkable>();
    for (auto _ : state) {
        if (changed) {
            gate->setPathActive(0, false, *pc);
            gate->setPathActive(0, true, *pc);
        }
        e.tweens().kill(pc->transform());
        pc->finalPath.clear();
        pc->setWalking(false, *pc);
        pc->FindPath();
        benchmark::DoNotOptimize(pc->finalPath.data());
    }
    e.tweens().kill(pc->transform());
    state.counters["route"] = double(pc->finalPath.size());
}
BENCHMARK(BM_TapPath)->ArgName("changed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
