// Walk state has one writer each: a block's connections change through Walkable::setPathActive,
// the heroine's walk through PlayerController::setWalking; both remember who wrote last, and only
// a real change of a connection counts as one (the route graph is rebuilt on that count).
#include "navigation/player_controller.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace qt {
namespace {

TEST(WalkState, ConnectionsAndWalksChangeThroughTheirOwnerWhoIsNamedAsTheLastWriter) {
    Engine e{EngineConfig{{1280, 720}, test::tempDir("qt_walk_state_test"), 0}};
    GameObject& block = e.createObject("Block");
    auto& w = block.addComponent<Walkable>();
    w.possiblePaths.resize(2);
    auto& pc = e.createObject("Player").addComponent<PlayerController>();
    EXPECT_EQ(w.debugNote(), "");
    EXPECT_EQ(pc.debugNote(), "");

    const std::uint64_t before = Walkable::pathChanges(e);
    w.setPathActive(1, true, pc); // already open: the writer is noted, nothing changed
    EXPECT_EQ(Walkable::pathChanges(e), before);
    w.setPathActive(0, false, w);
    EXPECT_EQ(Walkable::pathChanges(e), before + 1);
    EXPECT_FALSE(w.path(0).active);
    EXPECT_EQ(w.debugNote(), "path 0 closed (Walkable), path 1 open (PlayerController)");
    EXPECT_THROW(w.setPathActive(2, true, w), ContentError);
    EXPECT_EQ(Walkable::pathChanges(e), before + 1);

    pc.setWalking(true, w);
    EXPECT_TRUE(pc.walking);
    EXPECT_EQ(pc.debugNote(), "walking (Walkable)");
    pc.setWalking(false, pc);
    EXPECT_EQ(pc.debugNote(), "standing (PlayerController)");
}

} // namespace
} // namespace qt
