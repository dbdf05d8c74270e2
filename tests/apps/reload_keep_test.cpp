// A live reload keeps the play so far where the new file still has its objects: the heroine on
// the block she reached, the pivots as they were turned (at whole quarter turns); what the file
// no longer has is as the file says.
#include "support/watched_level.hpp"

#include "navigation/player_controller.hpp"
#include "navigation/player_position.hpp"
#include "navigation/walkable.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qt::test {
namespace {

// Two blocks side by side, the second on a rotator's pivot, the heroine on the first; `extra` is
// appended to the objects (what the designer changed), `farId` names the far block.
std::string level(const std::string& farId, const std::string& extra = "") {
    return R"({"name": "keep", "objects": [
        {"id": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "euler": [90, 0, 0],
         "components": [{"type": "Camera"}]},
        {"id": "A", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@)" +
           farId + R"("}]}, {"type": "BoxCollider"}]},
        {"id": "Pivot", "position": [1, 0, 0], "components": [{"type": "rotar", "piv": ["@Pivot"]}],
         "children": [{"id": ")" +
           farId + R"(", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@A"}]},
                                   {"type": "BoxCollider"}]}]},
        {"id": "Hero", "position": [0, 0.5, 0], "components": [{"type": "PlayerController"}],
         "children": [{"id": "Probe", "tag": "Player",
                       "components": [{"type": "playerposition", "standPoint": "@A"}]}]})" +
           extra + "]}";
}

class ReloadKeep : public WatchedLevelTest {
  protected:
    std::string sceneName() const override { return "keep"; }
    std::string firstLevel() const override { return level("B"); }
    // Where the play had got to: the pivot part way back from a quarter turn, the heroine on B.
    void play() {
        engine->findById("Pivot")->transform().setLocalEulerAngles(Vec3(0, 87, 0));
        GameObject& b = *engine->findById("B");
        auto* pc = engine->findObjectOfType<PlayerController>();
        pc->transform().setPosition(b.getComponent<Walkable>()->GetWalkPoint());
        pc->currentCube = Ref<Transform>(&b.transform());
    }
    GameObject& object(const char* id) { return *engine->findById(id); }
};

TEST_F(ReloadKeep, TheHeroinesBlockAndThePivotsTurnsStay) {
    play();
    ASSERT_TRUE(reloadWith(level("B", R"(, {"id": "New", "position": [5, 0, 0]})")));
    ASSERT_EQ(watcher.error(), "");
    ASSERT_NE(engine->findById("New"), nullptr) << "the new file is the one running";
    EXPECT_EQ(object("Pivot").transform().localEulerAngles(), Vec3(0, 90, 0));
    const Transform& b = object("B").transform();
    const Vec3 walkPoint = object("B").getComponent<Walkable>()->GetWalkPoint();
    EXPECT_LT(glm::length(object("Hero").transform().position() - walkPoint), 1e-5f);
    EXPECT_EQ(object("Hero").getComponent<PlayerController>()->currentCube.get(), &b);
    EXPECT_EQ(object("Probe").getComponent<playerposition>()->standPoint.get(), &b);
}

TEST_F(ReloadKeep, WhatTheFileNoLongerHasIsAsTheFileSays) {
    play();
    // B is now called C: she starts where the file puts her.
    ASSERT_TRUE(reloadWith(level("C")));
    EXPECT_EQ(object("Hero").transform().position(), Vec3(0, 0.5, 0));
    EXPECT_EQ(object("Probe").getComponent<playerposition>()->standPoint.get(),
              &object("A").transform());
    EXPECT_EQ(object("Pivot").transform().localEulerAngles(), Vec3(0, 90, 0));
}

} // namespace
} // namespace qt::test
