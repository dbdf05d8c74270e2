// The tap-to-walk search over a dense copy of the walk graph: blocks are numbered 0..n-1 and the
// search works on flat arrays, so a tap on a large floor costs no allocation per expansion.
//
// The search is a breadth-first expansion with the game's own link rule: a block's link is the
// last expanded block that reached it before the block itself was taken from the queue, the queue
// may hold a block several times, and a block that stood in it twice is expanded twice. On floors
// linked both ways the queue of that rule grows exponentially, so past a work bound proportional to
// the level's size the search stops appending blocks that already wait in the queue (a later
// expansion still takes the link). Levels that the exact rule finishes within the bound get
// exactly its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qt {

/// Block i's connections are edges first[i] .. first[i + 1] - 1, in list order. The search only
/// walks open connections, so `open` holds the target of an active connection and -1 for a
/// closed one or one that leads to no block; `target` and `active` keep the full picture.
struct WalkGraph {
    std::vector<int> first{0};
    std::vector<int> target;          // -1: the connection leads to no block
    std::vector<std::uint8_t> active; // per edge
    std::vector<int> open;            // per edge: target if active, else -1

    int blocks() const { return int(first.size()) - 1; }
    int connections() const { return int(target.size()); }
    void clear();
    /// Start the next block; returns its number.
    int addBlock();
    /// Add a connection of the block added last.
    void addEdge(int to, bool isActive);
    /// Open or close connection `edge`. Precondition: 0 <= edge < connections().
    void setActive(int edge, bool isActive);
};

/// Working arrays of one search, kept between searches so that they are allocated once.
struct RouteSearch {
    /// Predecessor written by the last search, or -1 (blocks it did not reach).
    std::vector<int> link;
    /// Blocks whose link the last search wrote, in the order first written.
    std::vector<int> linked;
    /// Queue entries appended by the last search (duplicates included).
    std::size_t entries = 0;
    /// Whether the last search ran past the bound.
    bool bounded = false;

    // Every entry appended stays in the queue (at most bound + blocks), so entries == size.
    std::vector<int> queue;
    std::size_t head = 0;     // queue entries before it have been taken
    std::vector<int> visited; // not bytes: a char store could alias the vectors and cost reloads
    std::vector<int> waiting; // copies of each block in the queue; counted only once bounded
    int start = -1;           // of the last search: with `linked`, every block it touched
};

/// Queue entries the exact rule may append before the search stops appending duplicates.
std::size_t routeSearchBound(const WalkGraph& g);

/// Search start: queue the active targets of `start` (linked to it, no duplicate test) and mark
/// `start` expanded. Returns false when nothing was queued: the search has no first block.
/// Precondition: 0 <= start < g.blocks().
bool beginRouteSearch(const WalkGraph& g, int start, RouteSearch& s, std::size_t bound);
/// The expansion passes, until `goal` is taken from the queue or the queue runs dry.
void exploreRoutes(const WalkGraph& g, int goal, RouteSearch& s, std::size_t bound);

/// Both of the above. Precondition: 0 <= start, goal < g.blocks().
inline bool runRouteSearch(const WalkGraph& g, int start, int goal, RouteSearch& s,
                           std::size_t bound) {
    if (!beginRouteSearch(g, start, s, bound)) return false;
    exploreRoutes(g, goal, s, bound);
    return true;
}
inline bool runRouteSearch(const WalkGraph& g, int start, int goal, RouteSearch& s) {
    return runRouteSearch(g, start, goal, s, routeSearchBound(g));
}

/// The walk back from `goal` over the links of the last search, as finalPath lays it out:
/// [goal, goal, ..., first block after start]; [start] when goal is start. Returns false (with the
/// partial list in `out`) when a block has no link from this search, or after as many steps as the
/// graph has blocks.
bool walkBack(const RouteSearch& s, int start, int goal, int blocks, std::vector<int>& out);

} // namespace qt
