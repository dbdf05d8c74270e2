// What a scene load holds at its worst moment, read through this binary's own operator new (it
// counts live bytes and their high-water mark, which is why these tests are a binary of their
// own): a big scene's document is never held whole, neither by its load nor by reading the
// content that names it.
#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "support/counting_new.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qt {
namespace {

namespace fs = std::filesystem;

// Live bytes above the level at the start of `f`: at its peak, and when it is done.
struct Use {
    long long peak = 0, kept = 0;
};
template <class F> Use measure(F&& f) {
    const long long before = counting::liveBytes();
    counting::beginPeak();
    f();
    counting::endPeak();
    return Use{counting::peakBytes() - before, counting::liveBytes() - before};
}

// A floor of `n` blocks in rows, each naming its neighbours (before and after it) and carrying a
// trigger child: the shape of a shipped level, large.
std::string floorScene(int side) {
    std::string s = R"({"name": "floor", "objects": [)";
    auto id = [](int x, int z) { return "B" + std::to_string(x) + "_" + std::to_string(z); };
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            std::string paths;
            const int dx[] = {-1, 1, 0, 0}, dz[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], nz = z + dz[k];
                if (nx < 0 || nz < 0 || nx >= side || nz >= side) continue;
                paths += std::string(paths.empty() ? "" : ",") + R"({"target":"@)" + id(nx, nz) +
                         R"(","active":true})";
            }
            s +=
                std::string(x || z ? "," : "") + R"({"id":")" + id(x, z) +
                R"(","name":"Block","position":[)" + std::to_string(x) + ",0," + std::to_string(z) +
                R"(],"components":[{"type":"Walkable","possiblePaths":[)" + paths +
                R"(]},{"type":"BoxCollider"},{"type":"MeshRenderer","mesh":"cube"}],)" +
                R"("children":[{"id":")" + id(x, z) +
                R"(t","position":[0,0.5,0],"components":[{"type":"BoxCollider","isTrigger":true}]}]})";
        }
    return s + "]}";
}

class SceneLoadHeap : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-load-heap-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        text = floorScene(40);
        file = dir / "floor.scene.json";
        std::ofstream(file) << text;
        document = measure([&] { const Json doc = parseJsonText(text, "floor"); }).peak;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir, file;
    std::string text;
    long long document = 0; // what the parsed document alone holds
};

TEST_F(SceneLoadHeap, ALoadNeverHoldsTheWholeDocument) {
    Engine e{EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()}};
    ContentLoader loader;
    e.setBuildList({SceneEntry{"floor", file.string()}}, &loader);
    std::string error;
    const Use use = measure([&] { ASSERT_TRUE(e.loadSceneNow(0, error)) << error; });
    ASSERT_EQ(e.objects().size(), 3200u);
    // Besides the level it builds, a load holds the text and the references waiting for their
    // objects, a small part of what the document would be.
    EXPECT_LT(use.peak - use.kept, document / 2)
        << "document " << document << ", peak " << use.peak << ", kept " << use.kept;
}

TEST_F(SceneLoadHeap, ReadingASceneAsTheContentBuildsNoDocument) {
    Use use;
    GameFile game;
    use = measure([&] { game = loadContent(file); });
    EXPECT_EQ(game.scenes.at(0).name, "floor");
    // The text waits for the first load; no tree of it is made on the way.
    EXPECT_LT(use.peak, (long long)text.size() + document / 4)
        << "document " << document << ", text " << text.size() << ", peak " << use.peak;
    Engine e{EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()}};
    ContentLoader loader;
    installGame(e, game, loader);
    std::string error;
    use = measure([&] { ASSERT_TRUE(e.loadSceneNow(0, error)) << error; });
    EXPECT_LT(use.peak - use.kept, document / 2)
        << "document " << document << ", peak " << use.peak << ", kept " << use.kept;
}

} // namespace
} // namespace qt
