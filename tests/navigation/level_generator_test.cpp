// The level generator's cells with a seeded generator, and the walk points of blocks.
#include "navigation/level_generator.hpp"
#include "navigation/walkable.hpp"
#include "platform/engine.hpp"
#include "platform/handle.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace qt {
namespace {

std::filesystem::path tempDir() {
    return test::tempDir("qt_navigation_test");
}

struct Layout {
    std::vector<Vec3> walls;   // in creation order
    std::vector<Vec3> players; // copies of the player template
};

Layout generate(int width, int height, std::uint64_t seed) {
    Engine e{EngineConfig{{1280, 720}, tempDir(), seed}};
    GameObject& wall = e.createObject("Wall");
    GameObject& hero = e.createObject("Hero");
    wall.setActive(false); // stand-ins for templates: copies are counted, originals stay aside
    hero.setActive(false);
    GameObject& g = e.createObject("Generator");
    g.transform().setPosition(Vec3(100, 0, 0)); // walls are placed in world space, not local
    auto& gen = g.addComponent<LevelGenerator>();
    gen.width = width;
    gen.height = height;
    gen.wall = &wall;
    gen.player = &hero;
    e.step(1.0f / 60);
    Layout out;
    for (Transform* c : g.transform().children()) out.walls.push_back(c->position());
    for (Transform* r : e.roots())
        if (&r->gameObject() != &hero && r->gameObject().name == "Hero")
            out.players.push_back(r->position());
    EXPECT_EQ(gen.playerSpawned, !out.players.empty());
    return out;
}

TEST(LevelGenerator, CellsOfTheGrid) {
    struct Case {
        int width, height;
        std::vector<float> xs, zs;
    };
    const std::vector<Case> cases = {
        {10, 10, {-5, -3, -1, 1, 3, 5}, {-5, -3, -1, 1, 3, 5}},
        {5, 4, {-2.5f, -0.5f, 1.5f}, {-2, 0, 2}},
        {0, 0, {0}, {0}},
        {-1, 10, {}, {}},
        {10, -1, {}, {}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            // The same seed draws the same numbers: one per cell, in x-then-z order.
            Random draws(seed);
            std::vector<Vec3> walls, players;
            for (float x : c.xs)
                for (float z : c.zs) {
                    const float r = draws.value();
                    if (r > 0.7f)
                        walls.emplace_back(x, 1, z);
                    else if (players.empty())
                        players.emplace_back(x, 1.25f, z);
                }
            const Layout got = generate(c.width, c.height, seed);
            EXPECT_EQ(got.walls, walls) << c.width << "x" << c.height << " seed " << seed;
            EXPECT_EQ(got.players, players) << c.width << "x" << c.height << " seed " << seed;
            EXPECT_LE(got.players.size(), 1u);
        }
    }
}

// A grid beyond 1000 × 1000 is refused before its first draw (a width of 2e9 once meant hours of
// draws): one content error line, no copies; the largest allowed grid still generates.
TEST(LevelGenerator, SizesBeyondTheLimitAreRefusedBeforeTheFirstDraw) {
    struct Case {
        int width, height;
        bool refused;
    };
    const std::vector<Case> cases = {
        {2'000'000'000, 10, true}, {10, 2'000'000'000, true}, {1001, 0, true},
        {0, 1001, true},           {1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Engine e{EngineConfig{{1280, 720}, tempDir(), 1}};
        GameObject& wall = e.createObject("Wall");
        wall.setActive(false);
        auto& gen = e.createObject("Generator").addComponent<LevelGenerator>();
        gen.width = c.width;
        gen.height = c.height;
        gen.wall = &wall;
        gen.player = &wall;
        e.step(1.0f / 60);
        int refusals = 0;
        for (const LogLine& l : e.log().take())
            refusals += l.text.find("LevelGenerator.onBegin: LevelGenerator size " +
                                    std::to_string(c.width) + " x " + std::to_string(c.height) +
                                    " is beyond 1000 x 1000") != std::string::npos;
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        EXPECT_EQ(e.objects().size() == 2, c.refused) << e.objects().size() << " objects";
    }
}

TEST(Walkable, WalkPointFollowsTheBlocksOwnUp) {
    Engine e{EngineConfig{{1280, 720}, tempDir(), 0}};
    auto& w = e.createObject("Block").addComponent<Walkable>();
    Transform& t = w.transform();
    EXPECT_EQ(w.GetWalkPoint(), Vec3(0, 0.5f, 0));
    w.isStair = true;
    EXPECT_NEAR(w.GetWalkPoint().y, 0.1f, 1e-6f);
    t.setEulerAngles(Vec3(180, 0, 0)); // upside down: below its origin
    EXPECT_NEAR(w.GetWalkPoint().y, -0.1f, 1e-6f);
    w.isStair = false;
    EXPECT_NEAR(w.GetWalkPoint().y, -0.5f, 1e-6f);
    w.isLadder = true; // stored only
    w.ladderOffset = 3;
    EXPECT_NEAR(w.GetWalkPoint().y, -0.5f, 1e-6f);
    t.setPosition(Vec3(2, 0, 0)); // computed afresh
    EXPECT_NEAR(w.GetWalkPoint().x, 2.0f, 1e-6f);

    EXPECT_TRUE(WalkPath{}.active);
    w.possiblePaths.resize(2);
    EXPECT_NO_THROW(w.path(1));
    EXPECT_THROW(w.path(2), ContentError);
    EXPECT_THROW(w.path(-1), ContentError);
}

} // namespace
} // namespace qt
