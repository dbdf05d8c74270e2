// The heroine's controller: standing block, tap-to-walk search, route building and following.
#pragma once

#include "navigation/route_search.hpp"
#include "platform/behaviour.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

class rotar;
class playerposition;
class Walkable;

class PlayerController final : public Behaviour {
    QT_COMPONENT(PlayerController)
    /// While the game runs, changed only through setWalking.
    bool walking = false;
    Ref<rotar> rot;
    Ref<playerposition> pp;
    Ref<Transform> currentCube;
    Ref<Transform> clickedCube;
    Ref<Transform> indicator;
    std::vector<Ref<Transform>> finalPath;
    float blend = 0;

    void onSpawn() override;
    void onBegin() override;
    void onTick() override;
    void onDebugDraw(DebugDraw& draw) override;

    /// One search from currentCube to clickedCube, then BuildPath(). Returns false when the
    /// standing block has no active connection (the search has no first block; nothing follows).
    /// Precondition: currentCube and clickedCube carry a Walkable.
    bool FindPath();
    /// The expansion passes of the search started by FindPath.
    void ExploreCube();
    /// finalPath from this search's links; FollowPath() when they lead back to currentCube.
    void BuildPath();
    void FollowPath();
    void Clear();
    void RayCastDown();
    /// The animator float "Blend" of the first animator on the heroine or below.
    float GetBlend();
    void SetBlend(float x);
    /// Start or end a walk on behalf of `writer` (a route, a pusher): the one place `walking`
    /// changes while the game runs.
    void setWalking(bool on, const Component& writer);
    /// "walking (Push)"-style: the state and who set it last, for the debug overlay.
    std::string debugNote() const override;

    static void reflect(TypeBuilder<PlayerController>& t);

  private:
    void handleTap();
    /// Number the blocks of the scene and copy their connections into graph_.
    void buildGraph();
    /// The dense number of a block transform, or -1.
    int blockIndex(const Transform* t) const;
    /// Copy the links of this search into the blocks' previousBlock.
    void storeLinks();

    // Search state, kept between taps so that a search allocates nothing once warmed up.
    WalkGraph graph_;
    RouteSearch search_;
    std::vector<Walkable*> blocks_;
    std::vector<int> slotToBlock_;     // handle slot of a block's transform -> block number
    std::vector<std::uint32_t> slots_; // the slots set in slotToBlock_ by the last build
    std::vector<int> route_;
    std::size_t bound_ = 0;
    int start_ = -1, goal_ = -1;
    // The graph copy is true while neither the scene's components nor any connection changed.
    std::uint64_t graphComponents_ = ~std::uint64_t(0), graphPaths_ = 0;
    std::string_view walkingWriter_;
};

} // namespace qt
