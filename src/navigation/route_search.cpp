// The bounded tap-to-walk search and its walk back (see route_search.hpp for the rule).
#include "navigation/route_search.hpp"

#include <algorithm>

namespace qt {

void WalkGraph::clear() {
    first.assign(1, 0);
    target.clear();
    active.clear();
    open.clear();
}

int WalkGraph::addBlock() {
    first.push_back(first.back());
    return blocks() - 1;
}

void WalkGraph::addEdge(int to, bool isActive) {
    target.push_back(to);
    active.push_back(isActive ? 1 : 0);
    open.push_back(isActive ? to : -1);
    ++first.back();
}

void WalkGraph::setActive(int edge, bool isActive) {
    active[std::size_t(edge)] = isActive ? 1 : 0;
    open[std::size_t(edge)] = isActive ? target[std::size_t(edge)] : -1;
}

std::size_t routeSearchBound(const WalkGraph& g) {
    // Hand-made levels are a few dozen blocks and stay far below the floor, so they always get the
    // exact rule. The factor is small on purpose: past the bound a floor still gets a valid route,
    // and a tap on 10,000 blocks must answer in a few milliseconds (about 10 ns per entry).
    const std::size_t size = std::size_t(g.blocks()) + std::size_t(g.connections());
    return std::max<std::size_t>(100000, 4 * size);
}

namespace {

void prepare(RouteSearch& s, int n) {
    // Only what the previous search touched is dirty: the blocks it linked (every block it queued
    // or expanded, but for its start) and its start; copies are counted only past the bound.
    // A search that touched a good part of the level is cheaper to wipe whole.
    const std::size_t size = std::size_t(n);
    if (s.link.size() != size || s.linked.size() * 8 > size) {
        s.link.assign(size, -1);
        s.visited.assign(size, 0);
        if (s.bounded || s.waiting.size() != size) s.waiting.assign(size, 0);
    } else {
        for (int b : s.linked) {
            s.link[std::size_t(b)] = -1;
            s.visited[std::size_t(b)] = 0;
        }
        if (s.bounded)
            for (int b : s.linked) s.waiting[std::size_t(b)] = 0;
        if (s.start >= 0 && s.start < n) s.visited[std::size_t(s.start)] = 0;
    }
    s.linked.clear();
    s.queue.clear();
    s.head = 0;
    s.entries = 0;
    s.bounded = false;
}

inline void linkTo(RouteSearch& s, int b, int from) {
    int& l = s.link[std::size_t(b)];
    if (l < 0) s.linked.push_back(b);
    l = from;
}

/// The search crosses the bound: from now on a block is appended only when no copy of it waits,
/// so the copies still waiting are counted once here (before, nothing keeps count).
void enterBound(RouteSearch& s) {
    s.bounded = true;
    for (std::size_t i = s.head; i < s.queue.size(); ++i) ++s.waiting[std::size_t(s.queue[i])];
}

/// `from` reaches block `b`: queue it (past the bound only if it does not wait already) and link
/// it.
inline void reach(RouteSearch& s, int b, int from, std::size_t bound) {
    if (!s.bounded) {
        if (s.queue.size() < bound) {
            s.queue.push_back(b);
            linkTo(s, b, from);
            return;
        }
        enterBound(s);
    }
    if (s.waiting[std::size_t(b)] == 0) {
        s.queue.push_back(b);
        ++s.waiting[std::size_t(b)];
    }
    linkTo(s, b, from);
}

/// Expand `taken` from its connection `edge` on: reach each open target that has not been
/// expanded.
void expandFrom(const WalkGraph& g, int taken, int edge, RouteSearch& s, std::size_t bound) {
    for (const int end = g.first[std::size_t(taken) + 1]; edge < end; ++edge)
        if (const int t = g.open[std::size_t(edge)]; t >= 0 && !s.visited[std::size_t(t)])
            reach(s, t, taken, bound);
    // Marked only after its own connections: a block that links to itself queues itself.
    s.visited[std::size_t(taken)] = 1;
}

/// Past the bound: every taken copy is counted off.
void exploreBounded(const WalkGraph& g, int goal, RouteSearch& s, std::size_t bound) {
    while (s.head < s.queue.size()) {
        const int taken = s.queue[s.head++];
        --s.waiting[std::size_t(taken)];
        if (taken == goal) return;
        expandFrom(g, taken, g.first[std::size_t(taken)], s, bound);
    }
}

} // namespace

bool beginRouteSearch(const WalkGraph& g, int start, RouteSearch& s, std::size_t bound) {
    prepare(s, g.blocks());
    s.start = start;
    for (int e = g.first[std::size_t(start)]; e < g.first[std::size_t(start) + 1]; ++e)
        if (const int t = g.open[std::size_t(e)]; t >= 0) reach(s, t, start, bound);
    s.visited[std::size_t(start)] = 1;
    s.entries = s.queue.size();
    return !s.queue.empty();
}

void exploreRoutes(const WalkGraph& g, int goal, RouteSearch& s, std::size_t bound) {
    // Within the bound nothing keeps count of copies: a plain queue walk over arrays that do not
    // move while it runs (only the queue and the linked list grow).
    if (!s.bounded) {
        const int* first = g.first.data();
        const int* open = g.open.data();
        int* visited = s.visited.data();
        int* link = s.link.data();
        std::vector<int>& queue = s.queue;
        while (s.head < queue.size()) {
            const int taken = queue[s.head++];
            if (taken == goal) { // the tapped block is never expanded
                s.entries = queue.size();
                return;
            }
            for (int e = first[taken], end = first[taken + 1]; e < end; ++e) {
                const int t = open[e];
                if (t < 0 || visited[t]) continue;
                if (queue.size() >= bound) { // the bound is crossed inside this expansion
                    enterBound(s);
                    expandFrom(g, taken, e, s, bound);
                    break;
                }
                queue.push_back(t);
                if (link[t] < 0) s.linked.push_back(t);
                link[t] = taken;
            }
            if (s.bounded) break;
            visited[taken] = 1;
        }
    }
    if (s.bounded) exploreBounded(g, goal, s, bound);
    s.entries = s.queue.size();
}

bool walkBack(const RouteSearch& s, int start, int goal, int blocks, std::vector<int>& out) {
    out.clear();
    int cube = goal;
    for (int steps = 0; cube != start; ++steps) {
        if (steps >= blocks) return false; // a loop of links: no block leads back to the start
        out.push_back(cube);
        const int prev = cube < int(s.link.size()) ? s.link[std::size_t(cube)] : -1;
        if (prev < 0) return false;
        cube = prev;
    }
    out.insert(out.begin(), goal);
    return true;
}

} // namespace qt
