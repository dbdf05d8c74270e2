// Walkable blocks and their one-way connections: the walk graph.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

/// One outgoing connection of a block.
struct WalkPath {
    QT_RECORD(WalkPath)
    Ref<Transform> target;
    bool active = true;
    static void reflect(TypeBuilder<WalkPath>& t);
};

class Walkable final : public Behaviour {
    QT_COMPONENT(Walkable)
    std::vector<WalkPath> possiblePaths;
    Ref<Transform> previousBlock;
    bool isStair = false;
    bool movingGround = false;
    bool isButton = false;
    bool dontRotate = false;
    bool isLadder = false;
    float walkPointOffset = 0.5f;
    float stairOffset = 0.4f;
    float ladderOffset = 0.3f;

    /// The walk point in world space, computed afresh from the block's current transform.
    Vec3 GetWalkPoint() const;
    /// Connection `index` of this block. Throws a ContentError when the index is outside the list.
    WalkPath& path(int index);

    void onDebugDraw(DebugDraw& draw) override;
    static void reflect(TypeBuilder<Walkable>& t);
};

} // namespace qt
