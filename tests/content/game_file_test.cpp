// Reading content: the names a game file's scenes get without being parsed, and a scene file given
// as the content, parsed once and its document released once the scene is built.
#include "content/game_file.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qt {
namespace {

namespace fs = std::filesystem;

class ContentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = test::tempDir("qt_content_files") /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(ContentFiles, SceneNamesComeFromTheTopOfEachFile) {
    struct Case {
        const char* file;
        const char* text;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"first.scene.json", R"({"name": "Garden", "objects": []})", "Garden"},
        // The name after other keys, nested "name"s before it.
        {"later.scene.json",
         R"({"objects": [{"name": "Block", "components": [{"name": 1}]}], "name": "Late"})",
         "Late"},
        // Read no further than the name: what follows it is the load's to refuse.
        {"broken_after.scene.json", R"({"name": "Cut", "objects": [ {)", "Cut"},
        {"no_name.scene.json", R"({"objects": []})", "no_name"},
        {"number_name.scene.json", R"({"name": 5, "objects": []})", "number_name"},
        {"nested_only.scene.json", R"({"objects": [{"name": "Inner"}]})", "nested_only"},
        {"broken_before.scene.json", R"({"objects": [ {, "name": "Never"})", "broken_before"},
        {"list.scene.json", R"([{"name": "InAList"}])", "list"},
        {"empty.json", "", "empty"},
    };
    std::string game = R"({"scenes": [)";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        write(cases[i].file, cases[i].text);
        game += std::string(i ? ", " : "") + "\"" + cases[i].file + "\"";
    }
    game += R"(, "missing.scene.json"]})";
    const GameFile g = loadGameFile(write("game.json", game));
    ASSERT_EQ(g.scenes.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(g.scenes[i].name, cases[i].name) << cases[i].file;
    EXPECT_EQ(g.scenes.back().name, "missing");
}

TEST_F(ContentFiles, ASceneGivenAsTheContentIsParsedOnceAndReleasedAfterItsBuild) {
    const fs::path scene = write("one.scene.json", R"({"name": "One", "objects": [{"id": "A"}]})");
    const GameFile game = loadContent(scene);
    ASSERT_EQ(game.scenes.size(), 1u);
    EXPECT_EQ(game.scenes[0].name, "One");
    // Gone from the disk: the first load builds from the document read above.
    fs::remove(scene);
    Engine e{EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()}};
    ContentLoader loader;
    installGame(e, game, loader);
    std::string error;
    ASSERT_TRUE(e.loadSceneNow(0, error)) << error;
    EXPECT_NE(e.findById("A"), nullptr);
    // The text went with that build: a second load reads the file again.
    ASSERT_NE(game.sceneText, nullptr);
    EXPECT_TRUE(game.sceneText->taken);
    EXPECT_TRUE(game.sceneText->text.empty());
    EXPECT_FALSE(e.loadSceneNow(0, error));
    EXPECT_NE(error.find("cannot read the file"), std::string::npos) << error;
    EXPECT_EQ(e.activeSceneName(), "One");
}

} // namespace
} // namespace qt
