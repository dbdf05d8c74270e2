// Progress across two runs of the command on one data folder: the first run plays to a save and a
// chapter unlock, the second starts at the opening scene and continues from what the first stored.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = qt::test::CommandResult;

// Both runs of a test share one folder: `dir` holds the script files and `dir/data` is what each
// command gets as its data folder, so only the disk carries progress from one run to the next.
class TwoRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir =
            std::filesystem::temp_directory_path() / ("qt-two-runs-" + std::to_string(::getpid()));
        // Ids get reused, so a folder left by a killed run could otherwise supply old settings.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Result run(const std::string& name, const std::string& script) {
        const auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the command starts.
        std::ofstream(path) << script;
        const std::string game = std::string(QT_SOURCE_DIR) + "/tests/scenes/flow/game/game.json";
        return qt::test::runQuarterturn("run '" + game + "' --data-dir '" +
                                        (dir / "data").string() + "' --script '" + path.string() +
                                        "'");
    }

    std::filesystem::path dir;
};

TEST_F(TwoRuns, ProgressOfTheFirstRunIsThereInTheSecond) {
    const Result first = run("first.script", R"(frames 1
expect setting Save == null
call @Logo SceneSwap.NextScene
frames 2
expect scene.name == "level1"
call @EnterUnlock tap.taptostart
call @EnterSave tap.taptostart
frames 3
expect setting Save == 2
expect setting levelReached == 2
call @PauseCtl pause.MainMenu
frames 2
expect scene.name == "menu"
)");
    // Stops here on failure, since the second run's expectations rest on what this one stored.
    ASSERT_EQ(first.code, 0) << first.out;

    // The settings are checked before the first `frames`, so the values 2 and 2 must come from the
    // data folder, not from play in this run.
    const Result second = run("second.script", R"(expect scene.index == 0
expect setting Save == 2
expect setting levelReached == 2
frames 2
call @Logo SceneSwap.NextScene
frames 2
expect scene.name == "menu"
frames 1
expect @Ch3 Button.interactable == false
call @Menu MainMenuManager.ContinuePress
frames 2
expect scene.name == "level1"
call @Flow levelchanger.nextl
frames 2
expect scene.name == "level2"
call @PauseCtl pause.RestartPress
frames 2
expect scene.name == "level2"
)");
    EXPECT_EQ(second.code, 0) << second.out;
}

} // namespace
