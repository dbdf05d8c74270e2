// Walkable blocks and their one-way connections: the walk graph.
#pragma once

#include "platform/behaviour.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

/// One outgoing connection of a block. While the game runs, `active` changes only through
/// Walkable::setPathActive.
struct WalkPath {
    QT_RECORD(WalkPath)
    Ref<Transform> target;
    bool active = true;
    /// Type name of the component that last set `active` (the debug overlay shows it); not a field.
    std::string_view lastWriter;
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
    const WalkPath& path(int index) const;
    /// Open or close connection `index`, on behalf of `writer`: the one place a connection's state
    /// changes while the game runs. Throws a ContentError when the index is outside the list.
    void setPathActive(int index, bool open, const Component& writer);
    /// Counts the connections opened or closed so far in `world` (in any of its scenes): a copy of
    /// its walk graph taken at one count is still true while the count stays.
    static std::uint64_t pathChanges(Engine& world);
    /// "path 0 open (checkRotation)"-style lines for the debug overlay.
    std::string debugNote() const override;
    /// Called by the field table after a field is copied in (the runner's `set`, a template
    /// copy): a connection list written from outside counts as a change of every connection.
    void fieldsWritten();

    void onDebugDraw(DebugDraw& draw) override;
    static void reflect(TypeBuilder<Walkable>& t);

  private:
    static std::uint64_t& changes(Engine& world);
};

} // namespace qt
