// Pointer queries through the main camera: what a tap hits, the pointer's angle about a pivot, and
// the one message every query gives (and the engine's press test swallows) without a camera.
#include "platform/pointer.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace qt {
namespace {

class PointerTest : public ::testing::Test {
  protected:
    Engine e{EngineConfig{{1280, 720}, test::tempDir("qt_pointer_test"), 0}};
    GameObject& block = e.createObject("Block");

    void SetUp() override { block.addComponent<BoxCollider>(); }
    void addCamera() {
        GameObject& cam = e.createObject("Cam");
        cam.transform().setPosition(Vec3(0, 0, -10));
        cam.addComponent<Camera>();
    }
    // One frame with the pointer held at `p` (the first such frame is a press).
    void holdAt(Vec2 p) {
        e.input().setPointer(p, true);
        e.step(0.02f);
    }
    template <class F> std::string errorOf(F&& f) {
        try {
            f();
        } catch (const ContentError& err) {
            return err.what();
        }
        return "(no error)";
    }
};

TEST_F(PointerTest, WithoutACameraEveryQueryGivesTheOneMessageAndPressesFindNothing) {
    holdAt(Vec2(640, 360));
    EXPECT_EQ(e.pressedObject(), nullptr);
    EXPECT_TRUE(e.log().pending().empty()) << "a press without a camera is no behaviour's fault";
    EXPECT_FALSE(screenHit(e, Vec2(640, 360)));
    EXPECT_EQ(errorOf([&] { tapHit(e); }), kNoMainCamera);
    EXPECT_EQ(errorOf([&] { pointerAngleAbout(e, block.transform()); }), kNoMainCamera);
}

TEST_F(PointerTest, TapsAndPressesHitWhatTheCameraSeesAndAnglesTurnCounterClockwise) {
    addCamera();
    holdAt(Vec2(640, 360)); // the screen's centre looks at the block
    EXPECT_EQ(e.pressedObject(), &block);
    const auto hit = tapHit(e);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &block);
    EXPECT_FALSE(screenHit(e, Vec2(10, 10)));
    struct Case {
        Vec2 pointer;
        float degrees;
    };
    const Case cases[] = {{{740, 360}, 0}, {{640, 460}, 90}, {{540, 360}, 180}, {{640, 260}, -90}};
    for (const Case& c : cases) {
        holdAt(c.pointer);
        EXPECT_NEAR(pointerAngleAbout(e, block.transform()), c.degrees, 1e-3f)
            << c.pointer.x << "," << c.pointer.y;
    }
}

} // namespace
} // namespace qt
