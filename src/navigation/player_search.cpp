// The heroine's route search: the scene's blocks numbered into a flat graph, the bounded search of
// route_search.hpp over it, and the walk back that lays out finalPath.
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"

namespace qt {

void PlayerController::buildGraph() {
    const std::uint64_t components = engine().componentChanges(),
                        paths = Walkable::pathChanges(engine());
    if (components == graphComponents_ && paths == graphPaths_) return;
    graphComponents_ = components;
    graphPaths_ = paths;
    for (std::uint32_t slot : slots_) slotToBlock_[slot] = -1;
    slots_.clear();
    blocks_.clear();
    graph_.clear();
    // Inactive blocks count too: a connection reaches its target whatever the target's flags.
    for (Walkable* w : engine().findObjectsOfType<Walkable>(true)) {
        const std::uint32_t slot = w->transform().handle().index;
        if (slot >= slotToBlock_.size()) slotToBlock_.resize(std::size_t(slot) * 2 + 64, -1);
        if (slotToBlock_[slot] >= 0) continue; // a second Walkable on one block: the first counts
        slotToBlock_[slot] = int(blocks_.size());
        slots_.push_back(slot);
        blocks_.push_back(w);
    }
    for (Walkable* w : blocks_) {
        graph_.addBlock();
        // A connection without a target, or to an object without a Walkable, leads nowhere.
        for (const WalkPath& p : w->possiblePaths)
            graph_.addEdge(blockIndex(p.target.get()), p.active);
    }
}

int PlayerController::blockIndex(const Transform* t) const {
    if (!t) return -1;
    const std::uint32_t slot = t->handle().index;
    return slot < slotToBlock_.size() ? slotToBlock_[slot] : -1;
}

bool PlayerController::FindPath() {
    buildGraph();
    start_ = blockIndex(currentCube.get());
    goal_ = blockIndex(clickedCube.get());
    if (start_ < 0) throw ContentError("currentCube carries no Walkable");
    if (goal_ < 0) throw ContentError("clickedCube carries no Walkable");
    bound_ = routeSearchBound(graph_);
    if (!beginRouteSearch(graph_, start_, search_, bound_)) return false;
    ExploreCube();
    BuildPath();
    return true;
}

void PlayerController::ExploreCube() {
    if (start_ < 0 || goal_ < 0 || goal_ >= graph_.blocks()) return;
    exploreRoutes(graph_, goal_, search_, bound_);
    storeLinks();
}

void PlayerController::storeLinks() {
    for (int b : search_.linked)
        blocks_[std::size_t(b)]->previousBlock =
            &blocks_[std::size_t(search_.link[std::size_t(b)])]->transform();
}

void PlayerController::BuildPath() {
    // Only links written by this search count: an older link may cross a connection that is
    // closed now, so a block this search did not reach gives no walk.
    const bool found = walkBack(search_, start_, goal_, graph_.blocks(), route_);
    for (int b : route_) finalPath.push_back(&blocks_[std::size_t(b)]->transform());
    if (found) FollowPath();
}

} // namespace qt
