// quarterturn connect on a small level (tests/apps/connect/): the blocks one step apart get their
// connections both ways (a stair one up, a block a rotator's quarter turn brings beside another),
// a diagonal and a far block none; what was there keeps its place and the rest of the text stays
// byte for byte (the expected file); a second run adds nothing; a dry run and a refused file
// change nothing.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qt::test::fileText;
using qt::test::runQuarterturn;

const fs::path kDir = fs::path(QT_SOURCE_DIR) / "tests/apps/connect";

class Connect : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-connect-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        scene = dir / "steps.scene.json";
        fs::copy_file(kDir / "steps.scene.json", scene, fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, scene;
};

TEST_F(Connect, WritesTheMissingStepsBothWaysAndKeepsTheRestOfTheText) {
    const std::string original = fileText(scene);
    const auto dry = runQuarterturn("connect --dry-run '" + scene.string() + "'");
    ASSERT_EQ(dry.code, 0) << dry.out;
    EXPECT_EQ(fileText(scene), original);
    for (const char* line : {"@A possiblePaths[1] -> @Arm\n", "@B possiblePaths[2] -> @C\n",
                             "@C possiblePaths[2] -> @Up\n", "@Arm possiblePaths[0] -> @A\n",
                             "8 connections to add (dry run: the file is unchanged)"})
        EXPECT_NE(dry.out.find(line), std::string::npos) << line << "\n" << dry.out;

    const auto run = runQuarterturn("connect '" + scene.string() + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(fileText(scene), fileText(kDir / "steps.connected.scene.json"));
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), dry.out.substr(0, dry.out.find('\n')));

    const auto again = runQuarterturn("connect '" + scene.string() + "'");
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_NE(again.out.find("connected both ways already"), std::string::npos) << again.out;
    EXPECT_EQ(fileText(scene), fileText(kDir / "steps.connected.scene.json"));
}

TEST_F(Connect, RefusesWhatIsNoSceneAndLeavesItAsItWas) {
    const struct Case {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"game.json", R"({"scenes": ["steps.scene.json"]})", "a game file; connect edits one"},
        {"broken.scene.json", R"({"objects": [{"id": "A", "components": [{"type": "Walkabel"}]}]})",
         "unknown component type \"Walkabel\""},
        {"cut.scene.json", R"({"objects": [{"id": "A"})", "malformed JSON"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << c.text;
        const auto r = runQuarterturn("connect '" + (dir / c.name).string() + "'");
        EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
        EXPECT_EQ(fileText(dir / c.name), c.text) << c.name;
    }
}

} // namespace
