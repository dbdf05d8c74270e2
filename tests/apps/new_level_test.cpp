// quarterturn new-level on a small game (tests/apps/new_level/): the level goes into the build list
// after the scene named, the build indices the scenes hold follow (the rest of their text as it
// was), and the new level passes `check --strict` and its own script, which finishes it into the
// scene after it. A name that could reach outside the folder, a name taken, or an unknown --after
// writes nothing.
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

const fs::path kDir = fs::path(QT_SOURCE_DIR) / "tests/apps/new_level";

class NewLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-new-level-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        for (const char* f :
             {"game.json", "scenes/menu.scene.json", "scenes/a.scene.json", "scenes/b.scene.json"})
            fs::copy_file(kDir / f, dir / f);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string game() const { return "'" + (dir / "game.json").string() + "'"; }
    fs::path dir;
};

TEST_F(NewLevel, GoesIntoTheListAndTheIndicesFollow) {
    const auto r = runQuarterturn("new-level mid --after a " + game());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(fileText(dir / "game.json"), fileText(kDir / "expected/game.json"));
    EXPECT_EQ(fileText(dir / "scenes/menu.scene.json"),
              fileText(kDir / "expected/menu.scene.json"));
    EXPECT_EQ(fileText(dir / "scenes/a.scene.json"), fileText(kDir / "scenes/a.scene.json"));

    const auto check = runQuarterturn("check --strict --scene mid " + game());
    EXPECT_EQ(check.code, 0) << check.out;
    // Its script walks to the end, and the goal loads b, now at index 3.
    const auto test = runQuarterturn("test '" + (dir / "scenes/mid.script").string() + "'");
    EXPECT_EQ(test.code, 0) << test.out;
    EXPECT_NE(test.out.find("\"scene\":\"b\",\"index\":3"), std::string::npos) << test.out;
}

TEST_F(NewLevel, RefusesAndWritesNothing) {
    const struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"new-level ../../outside " + game(), "must be 1 to 64 letters, digits"},
        {"new-level a " + game(), "has a scene \"a\" already"},
        {"new-level mid --after nowhere " + game(), "--after nowhere: no such scene"},
        {"new-level mid '" + (dir / "scenes/a.scene.json").string() + "'", "not a game file"},
    };
    for (const Case& c : cases) {
        const auto r = runQuarterturn(c.args);
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(fileText(dir / "game.json"), fileText(kDir / "game.json")) << c.args;
        EXPECT_FALSE(fs::exists(dir / "scenes/mid.scene.json")) << c.args;
        EXPECT_FALSE(fs::exists(dir / "outside.scene.json")) << c.args;
    }
}

} // namespace
