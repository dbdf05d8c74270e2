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
    // Only the links the previous search wrote are dirty; reset those instead of every block.
    if (int(s.link.size()) != n) {
        s.link.assign(std::size_t(n), -1);
        s.visited.assign(std::size_t(n), 0);
        s.waiting.assign(std::size_t(n), 0);
    } else {
        for (int b : s.linked) s.link[std::size_t(b)] = -1;
        std::fill(s.visited.begin(), s.visited.end(), 0);
        std::fill(s.waiting.begin(), s.waiting.end(), 0);
    }
    s.linked.clear();
    s.queue.clear();
    s.head = 0;
    s.entries = 0;
    s.bounded = false;
}

/// `from` reaches block `b`: queue it (past the bound only if it does not wait already) and link
/// it.
inline void reach(RouteSearch& s, int b, int from, std::size_t bound) {
    if (!s.bounded && s.entries >= bound) s.bounded = true;
    if (!(s.bounded && s.waiting[std::size_t(b)] > 0)) {
        // The queue is drained from the front; drop the consumed part now and then so that a long
        // search does not keep every entry it ever appended.
        if (s.head > 65536 && s.head * 2 > s.queue.size()) {
            s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(s.head));
            s.head = 0;
        }
        s.queue.push_back(b);
        ++s.waiting[std::size_t(b)];
        ++s.entries;
    }
    if (s.link[std::size_t(b)] < 0) s.linked.push_back(b);
    s.link[std::size_t(b)] = from;
}

} // namespace

bool beginRouteSearch(const WalkGraph& g, int start, RouteSearch& s, std::size_t bound) {
    prepare(s, g.blocks());
    for (int e = g.first[std::size_t(start)]; e < g.first[std::size_t(start) + 1]; ++e)
        if (const int t = g.open[std::size_t(e)]; t >= 0) reach(s, t, start, bound);
    s.visited[std::size_t(start)] = 1;
    return !s.queue.empty();
}

void exploreRoutes(const WalkGraph& g, int goal, RouteSearch& s, std::size_t bound) {
    while (s.head < s.queue.size()) {
        const int taken = s.queue[s.head++];
        --s.waiting[std::size_t(taken)];
        if (taken == goal) return; // the tapped block is never expanded
        const int* edge = g.open.data() + g.first[std::size_t(taken)];
        const int* end = g.open.data() + g.first[std::size_t(taken) + 1];
        for (; edge != end; ++edge)
            if (const int t = *edge; t >= 0 && !s.visited[std::size_t(t)])
                reach(s, t, taken, bound);
        // Marked only after its own connections: a block that links to itself queues itself.
        s.visited[std::size_t(taken)] = 1;
    }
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
