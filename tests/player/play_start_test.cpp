// Where `play` starts: `--scene NAME|INDEX`, or the `#! run` line of the script it plays when the
// command line names no game. Skipped where no Xvfb can run (or without the player).
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(PlayStart, SceneComesFromTheOptionOrTheScriptsRunLine) {
    if (const std::string why = qt::test::playerUnavailable(); !why.empty()) GTEST_SKIP() << why;
    const fs::path dir =
        fs::temp_directory_path() / ("qt-play-start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string game = (fs::path(QT_SOURCE_DIR) / "content/game.json").string();
    auto script = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "'" + (dir / name).string() + "'";
    };
    const std::string data = " --data-dir '" + (dir / "data").string() + "'";
    const struct Case {
        std::string args;
        int status;
        std::string seen; // on stdout (status 0) or stderr
    } cases[] = {
        {"'" + game + "' --scene level_2 --script " + script("a.script", "frames 1\n") + data, 0,
         "\"scene\":\"level_2\",\"index\":3}"},
        {"'" + game + "' --scene 4 --script " + script("b.script", "frames 1\n") + data, 0,
         "\"scene\":\"level_3\",\"index\":4}"},
        // No game on the command line: the run line's game and scene.
        {"--script " + script("c.script", "#! run " + game + " --scene level_3\nframes 1\n") + data,
         0, "\"scene\":\"level_3\",\"index\":4}"},
        // A game on the command line wins; the line's scene belongs to the line's game.
        {"'" + game + "' --script " +
             script("d.script", "#! run elsewhere.json --scene 9\nframes 1\n") + data,
         0, "\"scene\":\"boot\",\"index\":0}"},
        {"'" + game + "' --scene nowhere --script " + script("e.script", "frames 1\n") + data, 2,
         "no scene named \"nowhere\" in the build list"},
        {"--script " + script("f.script", "#! walk there\nframes 1\n") + data, 2,
         "f.script:1: expected: #! run FILE [options]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const qt::test::PlayerRun run = qt::test::runPlayerUnderXvfb(c.args, dir);
        if (run.noWindow()) {
            fs::remove_all(dir);
            GTEST_SKIP() << "Xvfb did not run: " << run.err;
        }
        EXPECT_EQ(WEXITSTATUS(run.status), c.status) << run.err;
        const std::string& where = c.status == 0 ? run.out : run.err;
        EXPECT_NE(where.find(c.seen), std::string::npos) << where << run.err;
    }
    fs::remove_all(dir);
}

} // namespace
