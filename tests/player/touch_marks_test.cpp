// What the player shows for a finger in the world: a tap marker on the tapped block, in its "no"
// form exactly when no way leads there, gone once the logic's flash has faded; rings round the
// parts a drag moves while the pointer is held, none once it is lifted; and the markers' own
// meshes left out of the scene pass.
#include "player/frame/draw_list.hpp"
#include "player/frame/touch_marks.hpp"

#include "support/source_scenes.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qt::player {
namespace {

class TouchMarksTest : public test::SourceScenesTest {
  protected:
    std::vector<std::pair<std::string, std::string>> scenes() const override {
        return {{"routes", "tests/scenes/navigation/routes.scene.json"},
                {"level_2", "content/scenes/level_2.scene.json"},
                {"level_4", "content/scenes/level_4.scene.json"}};
    }
    std::string folder() const override { return "qt-marks"; }
    void load(int index) {
        ASSERT_NO_FATAL_FAILURE(loadScene(index));
        marks.clear();
        steps(2, false);
    }
    void steps(int n, bool held, Vec2 at = Vec2(640, 360)) {
        for (int i = 0; i < n; ++i) {
            engine->input().setPointer(at, held);
            engine->step(1.0f / 60);
            marks.update(*engine, 1.0f / 60, engine->input().pointerHeld());
        }
    }
    // A tap on the middle of a block's top, as the main camera sees it.
    void tap(const char* id) {
        const GameObject* o = engine->findById(id);
        ASSERT_NE(o, nullptr) << id;
        const Vec3 top = o->transform().position() + Vec3(0, 0.5f, 0);
        const Vec3 p = engine->mainCamera()->worldToScreenPoint(top, engine->screenSize());
        steps(1, true, Vec2(p.x, p.y));
        steps(1, false, Vec2(p.x, p.y));
    }

    TouchMarks marks;
};

TEST_F(TouchMarksTest, ATapShowsTheMarkerAndItsNoFormOnlyWhereNoWayLeads) {
    struct Case {
        const char* block;
        bool unreachable;
    };
    // From A: B is a walk away; U links to A but nothing links to U; A is where she stands.
    for (const Case c : {Case{"U", true}, Case{"B", false}, Case{"A", false}}) {
        SCOPED_TRACE(c.block);
        load(0);
        tap(c.block);
        steps(6, false); // the flash at its brightest
        ASSERT_EQ(marks.taps().size(), 1u);
        const TouchMarks::Tap& t = marks.taps()[0];
        EXPECT_EQ(t.unreachable, c.unreachable);
        EXPECT_GT(t.glow, 0.5f);
        const Vec3 block = engine->findById(c.block)->transform().position();
        EXPECT_NEAR(t.at.x, block.x, 1e-3f);
        EXPECT_NEAR(t.at.z, block.z, 1e-3f);
        EXPECT_TRUE(marks.changed());
        steps(90, false); // the flash has faded out
        EXPECT_TRUE(marks.taps().empty());
    }
}

TEST_F(TouchMarksTest, DraggablePartsShowRingsOnlyWhileThePointerIsHeld) {
    struct Case {
        int scene;
        const char* part; // the ring's centre
        bool slides;
    };
    for (const Case c : {Case{1, "Turn", false}, Case{2, "Tiller", true}}) {
        SCOPED_TRACE(c.part);
        load(c.scene);
        EXPECT_TRUE(marks.rings().empty());
        steps(12, true, Vec2(40, 40)); // held on empty sky
        const GameObject* part = engine->findById(c.part);
        ASSERT_NE(part, nullptr);
        bool found = false;
        for (const TouchMarks::Ring& r : marks.rings())
            if (glm::length(r.centre - part->transform().position()) < 1e-3f) {
                found = true;
                EXPECT_EQ(r.slides, c.slides);
                EXPECT_GT(r.radius, 0.5f);
                EXPECT_FLOAT_EQ(r.strength, 1.0f);
            }
        EXPECT_TRUE(found) << "no ring round " << c.part;
        steps(20, false);
        EXPECT_TRUE(marks.rings().empty());
    }
}

TEST_F(TouchMarksTest, TheMarkersMeshesAreLeftOutOfTheScenePass) {
    load(0);
    tap("B");
    steps(6, false);
    DrawList list({"cube", "quad"}, "cube");
    list.update(*engine);
    // The routes scene's blocks are cubes; its only quad is the marker.
    EXPECT_EQ(list.batches()[1].instances.size(), 0u);
    EXPECT_TRUE(list.transparent(Vec3(0), Vec3(0, 0, 1)).empty());
}

} // namespace
} // namespace qt::player
