// The player's persistent draw lists: a frame with nothing changed rewrites no slot; a moved
// parent rewrites exactly the meshes below it, with the matrices a walk from the root gives;
// hiding, disabling and fading (a colour tween too) move a mesh out of its batch or into the
// see-through list; new components and a new mesh name lay the lists out again; an engine nobody
// draws records no changes. The heroine's own meshes stay out of the batches: the player poses her
// figure, which holds still at rest and moves while she walks.
#include "player/frame/draw_list.hpp"
#include "player/frame/figure.hpp"

#include "navigation/player_controller.hpp"
#include "platform/animator.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/render.hpp"
#include "platform/transform.hpp"
#include "platform/tween.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace qt;
using qt::player::DrawList;
using qt::player::Mat4;

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qt-draw-" + std::to_string(::getpid()));
        build();
        list.update(*engine);
    }
    void build() {
        under.clear();
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir, 0});
        // A pivot with two cubes and a sphere; a cube at the root.
        pivot = &engine->createObject("pivot");
        pivot->transform().setLocalPosition(Vec3(1, 0, 0));
        pivot->transform().setLocalRotation(eulerToQuat(Vec3(0, 90, 0)));
        for (const char* mesh : {"cube", "sphere", "cube"}) {
            GameObject& o = engine->createObject(mesh, &pivot->transform());
            o.transform().setLocalPosition(Vec3(0, 0, float(under.size())));
            auto& r = o.addComponent<MeshRenderer>();
            r.mesh = mesh;
            under.push_back(&r);
        }
        GameObject& o = engine->createObject("alone");
        alone = &o.addComponent<MeshRenderer>();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    const DrawList::Batch& batch(int mesh) const { return list.batches()[std::size_t(mesh)]; }

    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    GameObject* pivot = nullptr;
    std::vector<MeshRenderer*> under;
    MeshRenderer* alone = nullptr;
    DrawList list{{"cube", "stair", "sphere"}, "cube"};
};

TEST_F(DrawListTest, UnchangedFrameRewritesNothingAndAMoveOnlyWhatIsBelow) {
    EXPECT_EQ(batch(0).instances.size(), 3u); // scene order: pivot's two cubes, then the root's
    EXPECT_EQ(batch(2).instances.size(), 1u);
    EXPECT_EQ(batch(0).visible, 3u);
    list.markUploaded();
    const auto layouts = list.layouts(), rewrites = list.rewrites();
    list.update(*engine);
    EXPECT_EQ(list.rewrites(), rewrites);
    EXPECT_EQ(batch(0).dirtyEnd, batch(0).dirtyBegin);

    pivot->transform().setLocalPosition(Vec3(5, 0, 0));
    list.update(*engine);
    EXPECT_EQ(list.rewrites(), rewrites + 3); // the three under the pivot, not the root's cube
    EXPECT_EQ(list.layouts(), layouts);
    EXPECT_EQ(batch(0).dirtyBegin, 0u);
    EXPECT_EQ(batch(0).dirtyEnd, 2u);
    // The slot holds the world matrix: the second cube's origin lands where the transform says.
    const Mat4& m = batch(0).instances[1].model;
    const Vec3 world = under[2]->transform().position();
    EXPECT_NEAR(m[3][0], world.x, 1e-5f);
    EXPECT_NEAR(m[3][1], world.y, 1e-5f);
    EXPECT_NEAR(m[3][2], world.z, 1e-5f);
    EXPECT_EQ(batch(0).instances[1].color, under[2]->material.color);
}

TEST_F(DrawListTest, HiddenDisabledAndFadedMeshesLeaveTheirBatch) {
    pivot->setActive(false);
    list.update(*engine);
    EXPECT_EQ(batch(0).visible, 1u);
    EXPECT_EQ(batch(2).visible, 0u);
    EXPECT_EQ(batch(0).instances[0].model, Mat4(0.0f)); // a hidden slot draws no area
    pivot->setActive(true);
    alone->setEnabled(false);
    under[0]->material.color.a = 0.5f; // see-through: sorted, not batched
    under[0]->markDrawChanged();
    engine->tweens().play(colorTo(*under[2], Color(1, 1, 1, 0.25f), 0.1f));
    for (int i = 0; i < 10; ++i) engine->step(0.02f);
    list.update(*engine);
    EXPECT_EQ(batch(0).visible, 0u);
    EXPECT_EQ(batch(2).visible, 1u);
    // Looking along +x from far behind: the pivot turned its children's z onto +x, so the
    // second cube (z 2) is farther away than the first (z 0) and comes first.
    const auto& t = list.transparent(Vec3(-100, 0, 0), Vec3(1, 0, 0));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_GT(t[0].depth, t[1].depth);
    EXPECT_EQ(t[0].instance->color.a, 0.25f);
    under[0]->material.color.a = 0.0f; // fully faded: drawn nowhere
    under[0]->markDrawChanged();
    list.update(*engine);
    EXPECT_EQ(list.transparent(Vec3(-100, 0, 0), Vec3(1, 0, 0)).size(), 1u);
}

TEST_F(DrawListTest, NewComponentsAndAnotherMeshLayTheListsOutAgain) {
    const auto layouts = list.layouts();
    under[0]->mesh = "sphere";
    under[0]->markDrawChanged();
    list.update(*engine);
    EXPECT_EQ(list.layouts(), layouts + 1);
    EXPECT_EQ(batch(2).instances.size(), 2u);
    under[1]->mesh = "no such mesh"; // drawn as the cube, as the renderer does
    under[1]->markDrawChanged();
    engine->createObject("late", &pivot->transform()).addComponent<MeshRenderer>();
    list.update(*engine);
    EXPECT_EQ(list.layouts(), layouts + 2);
    EXPECT_EQ(batch(0).instances.size(), 4u);
    EXPECT_TRUE(batch(0).resized);
}

TEST_F(DrawListTest, AnEngineNobodyDrawsRecordsNothing) {
    Engine headless(EngineConfig{{1280, 720}, dir / "headless", 0});
    GameObject& o = headless.createObject("cube");
    o.addComponent<MeshRenderer>().setEnabled(false);
    o.transform().setLocalPosition(Vec3(1, 2, 3));
    o.setActive(false);
    EXPECT_TRUE(headless.drawChanges().queued().empty());
    // Once tracked, a change is queued once however often it is made, and leaves with its
    // renderer.
    engine->drawChanges().setTracking(true);
    engine->drawChanges().clear();
    for (int i = 0; i < 3; ++i) {
        pivot->transform().setLocalPosition(Vec3(float(i), 0, 0));
        engine->transformClock().endSweep();
    }
    EXPECT_EQ(engine->drawChanges().queued().size(), 3u);
    engine->destroy(under[1]->gameObject());
    engine->step(0.02f);
    EXPECT_EQ(engine->drawChanges().queued().size(), 2u);
}

TEST_F(DrawListTest, AFreshEngineIsLaidOutAfresh) {
    // A restart makes a new engine with the same scene: its counts match the old one's, and its
    // lists may sit where the old ones did. Nothing of the old engine may be read.
    const auto layouts = list.layouts();
    engine.reset();
    build();
    list.update(*engine);
    EXPECT_EQ(list.layouts(), layouts + 1);
    EXPECT_EQ(batch(0).visible, 3u);
}

TEST_F(DrawListTest, TheHeroineIsAFigureThatRestsUntilSheWalks) {
    GameObject& her = engine->createObject("Player");
    her.addComponent<PlayerController>();
    Animator& anim = her.addComponent<Animator>();
    GameObject& dress = engine->createObject("Dress", &her.transform());
    MeshRenderer& look = dress.addComponent<MeshRenderer>();
    look.material.color = Color(0.2f, 0.4f, 0.8f, 1);
    list.update(*engine);
    ASSERT_EQ(list.heroines().size(), 1u);
    EXPECT_EQ(list.heroines()[0].parts.size(), 1u);
    EXPECT_EQ(batch(0).visible, 3u); // her dress is not one of the cubes drawn

    // Her look moving (the scene's idle bob) changes nothing drawn; a block moving does.
    const auto changes = list.changes();
    dress.transform().setLocalPosition(Vec3(0, 0.03f, 0));
    list.update(*engine);
    EXPECT_EQ(list.changes(), changes);
    pivot->transform().setLocalPosition(Vec3(2, 0, 0));
    list.update(*engine);
    EXPECT_GT(list.changes(), changes);

    using Posed = std::vector<std::pair<int, qt::player::DrawInstance>>;
    qt::player::Figure figure;
    auto pose = [&](float dt) {
        Posed out;
        figure.pose(list, dt, out);
        return out;
    };
    auto same = [](const Posed& a, const Posed& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(Posed::value_type)) == 0;
    };
    const Posed rest = pose(0.016f);
    ASSERT_GE(rest.size(), 10u); // legs, shoes, dress, arms, hands, head and hat at least
    EXPECT_TRUE(std::any_of(rest.begin(), rest.end(), [&](const auto& p) {
        return p.second.color == look.material.color;
    })) << "the dress takes the colour of her look's Dress";
    EXPECT_TRUE(same(pose(0.016f), rest));

    anim.setBool("walking", true);
    Posed walking = pose(0.05f);
    EXPECT_FALSE(same(walking, rest));
    EXPECT_FALSE(same(pose(0.05f), walking));
    anim.setBool("walking", false);
    for (int i = 0; i < 60; ++i) walking = pose(0.016f);
    EXPECT_TRUE(same(pose(0.016f), walking)) << "the stride eases out and then holds still";

    look.enabled = false;
    EXPECT_TRUE(pose(0.016f).empty()) << "her look hidden hides the figure";
}

} // namespace
