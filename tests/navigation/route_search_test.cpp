// The tap-to-walk search against a literal model of its rule (lists, linear scans, duplicates in
// the queue), and the work bound that keeps large floors answering.
#include "navigation/route_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace qt {
namespace {

/// The rule as level designers know it, kept deliberately naive: the queue holds duplicates,
/// membership in visitedCubes is a linear scan, links are overwritten by every later reach.
struct Model {
    std::vector<int> link;
    std::size_t entries = 0;
    bool started = false;

    Model(const WalkGraph& g, int start, int goal) : link(std::size_t(g.blocks()), -1) {
        std::vector<int> next, visited;
        std::size_t head = 0; // entries before it have been taken
        for (int e = g.first[std::size_t(start)]; e < g.first[std::size_t(start) + 1]; ++e)
            if (g.target[std::size_t(e)] >= 0 && g.active[std::size_t(e)]) {
                next.push_back(g.target[std::size_t(e)]);
                link[std::size_t(g.target[std::size_t(e)])] = start;
                ++entries;
            }
        visited.push_back(start);
        started = !next.empty();
        while (head < next.size()) {
            const int taken = next[head++];
            if (taken == goal) break;
            for (int e = g.first[std::size_t(taken)]; e < g.first[std::size_t(taken) + 1]; ++e) {
                const int t = g.target[std::size_t(e)];
                if (t < 0 || !g.active[std::size_t(e)]) continue;
                if (std::find(visited.begin(), visited.end(), t) != visited.end()) continue;
                next.push_back(t);
                link[std::size_t(t)] = taken;
                ++entries;
            }
            visited.push_back(taken);
        }
    }
};

WalkGraph fromLists(const std::vector<std::vector<int>>& lists) {
    WalkGraph g;
    for (const auto& l : lists) {
        g.addBlock();
        for (int t : l) g.addEdge(t, true);
    }
    return g;
}

/// An n × n floor, every neighbour linked both ways (+x, -x, +z, -z).
WalkGraph floorGraph(int n) {
    WalkGraph g;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            g.addBlock();
            if (x + 1 < n) g.addEdge(z * n + x + 1, true);
            if (x > 0) g.addEdge(z * n + x - 1, true);
            if (z + 1 < n) g.addEdge((z + 1) * n + x, true);
            if (z > 0) g.addEdge((z - 1) * n + x, true);
        }
    return g;
}

std::vector<int> route(const WalkGraph& g, int start, int goal, std::size_t bound = 0) {
    RouteSearch s;
    EXPECT_TRUE(runRouteSearch(g, start, goal, s, bound ? bound : routeSearchBound(g)));
    std::vector<int> out;
    EXPECT_TRUE(walkBack(s, start, goal, g.blocks(), out));
    return out;
}

TEST(RouteSearch, LayoutAndLinkRuleOfTheNamedCases) {
    enum { A, B, C, D };
    // Equal routes: C is expanded after B and takes D's link.
    EXPECT_EQ(route(fromLists({{B, C}, {D}, {D}, {}}), A, D), (std::vector<int>{D, D, C}));
    // Not the shortest: B's expansion re-links C, which still waits in the queue.
    EXPECT_EQ(route(fromLists({{B, C}, {C}, {D}, {}}), A, D), (std::vector<int>{D, D, C, B}));
    // A tap on the standing block: [S], no step.
    EXPECT_EQ(route(fromLists({{B}, {A}}), A, A), (std::vector<int>{A}));
}

TEST(RouteSearch, NoFirstBlockAndUnreachedGoal) {
    WalkGraph g = fromLists({{1}, {0}, {}});
    g.setActive(0, false);
    RouteSearch s;
    EXPECT_FALSE(runRouteSearch(g, 0, 1, s));
    g.setActive(0, true);
    ASSERT_TRUE(runRouteSearch(g, 0, 2, s));
    std::vector<int> out;
    EXPECT_FALSE(walkBack(s, 0, 2, g.blocks(), out));
    EXPECT_EQ(out, (std::vector<int>{2})); // the tapped block alone
}

TEST(RouteSearch, WalkBackEndsOnALinkLoop) {
    // Block 1 lists itself, so its own expansion re-links it to itself: 2 -> 1 -> 1 -> ...
    const WalkGraph g = fromLists({{1}, {1, 2}, {}});
    RouteSearch s;
    ASSERT_TRUE(runRouteSearch(g, 0, 2, s));
    EXPECT_EQ(s.link[1], 1);
    std::vector<int> out;
    EXPECT_FALSE(walkBack(s, 0, 2, g.blocks(), out));
    EXPECT_LE(out.size(), std::size_t(g.blocks()));
}

TEST(RouteSearch, MatchesTheRuleOnRandomSmallGraphs) {
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const int n = 2 + int(rng() % 7);
        WalkGraph g;
        for (int b = 0; b < n; ++b) {
            g.addBlock();
            const int k = int(rng() % 4);
            for (int i = 0; i < k; ++i) g.addEdge(int(rng() % unsigned(n)), rng() % 4 != 0);
        }
        const int start = int(rng() % unsigned(n)), goal = int(rng() % unsigned(n));
        const Model m(g, start, goal);
        RouteSearch s;
        ASSERT_EQ(runRouteSearch(g, start, goal, s), m.started) << "round " << round;
        if (!m.started) continue;
        ASSERT_EQ(s.link, m.link) << "round " << round;
        EXPECT_EQ(s.entries, m.entries);
        EXPECT_FALSE(s.bounded);
    }
}

TEST(RouteSearch, FloorsWithinTheBoundGetTheExactRule) {
    for (int n : {6, 8}) {
        const WalkGraph g = floorGraph(n);
        for (int goal : {n * n - 1, n + 2, 0}) {
            const Model m(g, 0, goal);
            RouteSearch s;
            ASSERT_TRUE(runRouteSearch(g, 0, goal, s));
            EXPECT_EQ(s.link, m.link) << n << " goal " << goal;
            EXPECT_FALSE(s.bounded);
        }
    }
    // Ten by ten is where the rule's queue reaches 184,754 entries (every block expanded): the
    // exact count when the bound allows it, and the default bound cuts it short.
    const WalkGraph g = floorGraph(10);
    RouteSearch full;
    ASSERT_TRUE(runRouteSearch(g, 0, 0, full, 1u << 30));
    EXPECT_EQ(full.entries, 184754u);
    EXPECT_FALSE(full.bounded);
    RouteSearch cut;
    ASSERT_TRUE(runRouteSearch(g, 0, 0, cut));
    EXPECT_TRUE(cut.bounded);
    EXPECT_LT(cut.entries, full.entries);
}

void expectValidRoute(const WalkGraph& g, int start, int goal, const std::vector<int>& r) {
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[0], goal);
    EXPECT_EQ(r[1], goal);
    int at = start;
    for (std::size_t i = r.size() - 1; i >= 1; --i) {
        bool linked = false;
        for (int e = g.first[std::size_t(at)]; e < g.first[std::size_t(at) + 1]; ++e)
            linked |= g.target[std::size_t(e)] == r[i] && g.active[std::size_t(e)];
        EXPECT_TRUE(linked) << at << " -> " << r[i];
        at = r[i];
    }
}

TEST(RouteSearch, LargeFloorsFinishWithinTheBound) {
    for (int n : {20, 100}) {
        const WalkGraph g = floorGraph(n);
        const int start = 0, goal = n * n - 1;
        RouteSearch s;
        ASSERT_TRUE(runRouteSearch(g, start, goal, s));
        EXPECT_TRUE(s.bounded);
        EXPECT_LE(s.entries, routeSearchBound(g) + std::size_t(g.blocks()));
        std::vector<int> r;
        ASSERT_TRUE(walkBack(s, start, goal, g.blocks(), r));
        expectValidRoute(g, start, goal, r);
    }
}

} // namespace
} // namespace qt
