// Levels built to exhaust the engine: a template whose generator copies the template itself, once a
// frame (copies of copies without end) or many times a frame (a tree that doubles with every copy).
// Copying stops at a depth and at a scene size, each with one clear line, and the scene that grew
// still unloads completely.
#include "platform/copy_limits.hpp"
#include "platform/engine.hpp"
#include "platform/handle.hpp"

#include "support/scene_slot.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace qt;

namespace {

class HostileLevels : public test::SceneSlotTest {
  protected:
    std::string folder() const override { return "qt-hostile"; }
    /// Load a scene whose object Seed and template T both generate copies of T, on a grid of
    /// `size` × `size`; T's references to itself point, in each copy, at that copy.
    void loadSelfCopying(int size) {
        const std::string gen = R"({"type": "LevelGenerator", "width": )" + std::to_string(size) +
                                R"(, "height": )" + std::to_string(size) +
                                R"(, "wall": "@T", "player": "@T"})";
        ASSERT_EQ(loadSlot(R"({"name": "hostile", "objects": [{"id": "Seed", "components": [)" +
                           gen + R"(]}], "templates": [{"id": "T", "components": [)" + gen +
                           "]}]}"),
                  "");
    }
    /// The engine's log lines so far that hold `text`.
    int linesWith(const std::string& text) {
        for (LogLine& l : engine->log().take()) lines.push_back(std::move(l.text));
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

TEST_F(HostileLevels, CopiesOfCopiesStopAtTheDepthLimit) {
    const std::size_t handlesBefore = engine->handles().live();
    loadSelfCopying(0); // one cell: each copy makes one copy of itself when it begins
    for (int frame = 0; frame < 3 * kMaxCopyDepth; ++frame) engine->step(1.0f / 60);
    // Seed, and one copy for each depth the limit allows.
    EXPECT_EQ(engine->objects().size(), std::size_t(1 + kMaxCopyDepth));
    EXPECT_EQ(linesWith("copies nested 16 deep (does a template copy itself?)"), 1);
    std::string err;
    ASSERT_TRUE(engine->loadSceneNow(0, err)) << err;
    EXPECT_EQ(engine->handles().live(), handlesBefore);
}

TEST_F(HostileLevels, ATreeThatDoublesWithEveryCopyStopsAtTheSceneSizeLimit) {
    const std::size_t handlesBefore = engine->handles().live();
    // Every wall copies the generator's own object, its earlier copies included: 2^walls objects
    // from one generator in one frame, then as many generators the next.
    loadSelfCopying(10);
    for (int frame = 0; frame < 6; ++frame) engine->step(1.0f / 60);
    EXPECT_LE(engine->objects().size(), kMaxObjectsForCopies);
    EXPECT_GE(linesWith("the scene would hold more than 100000 objects"), 1);
    const std::size_t grown = engine->objects().size();
    for (int frame = 0; frame < 3; ++frame) engine->step(1.0f / 60);
    EXPECT_EQ(engine->objects().size(), grown) << "nothing more is copied once the limit is met";
    std::string err;
    ASSERT_TRUE(engine->loadSceneNow(0, err)) << err;
    EXPECT_EQ(engine->objects().size(), 1u);
    EXPECT_EQ(engine->handles().live(), handlesBefore);
}

} // namespace
