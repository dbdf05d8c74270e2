// play --record: a session the player plays (driven by a script under a virtual display) is
// written as a script that `quarterturn test` replays to the same end: the same scene and log
// lines, frame for frame, and the recording's closing expects hold. Skipped where no Xvfb can run
// (or the binary was built without the player).
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// The scene and log lines of a run's output (expect and inspect lines differ by design).
std::string worldLines(const std::string& out) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find("\"log\":") != std::string::npos ||
            line.find("\"scene\":") != std::string::npos)
            kept += line + "\n";
    return kept;
}

TEST(Recorder, RecordedSessionReplaysIdentically) {
    if (const std::string why = qt::test::playerUnavailable(); !why.empty()) GTEST_SKIP() << why;

    const fs::path dir = fs::temp_directory_path() / ("qt-record-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path game = fs::path(QT_SOURCE_DIR) / "content/game.json";
    const fs::path session = fs::path(QT_SOURCE_DIR) / "tests/apps/record_session.input";
    const fs::path recording = dir / "session.script";
    const qt::test::PlayerRun run = qt::test::runPlayerUnderXvfb(
        "'" + game.string() + "' --script '" + session.string() + "' --record '" +
            recording.string() + "' --data-dir '" + (dir / "data").string() + "'",
        dir);
    if (run.noWindow()) {
        fs::remove_all(dir);
        GTEST_SKIP() << "Xvfb did not run: " << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string script = slurp(recording);
    for (const char* expected :
         {"load level_2\n", "press ", "move ", "release\n", "click @PauseButton\n",
          "click @ResumeButton\n", "key down Left\n", "key up Left\n", "axis 0.5 0\n", "axis off\n",
          "expect scene.name == \"level_2\"\n",
          "expect @Player PlayerController.currentCube == \"@Arm\"\n",
          "expect @Player position ~= [", "expect setting Save == 3\n"})
        EXPECT_NE(script.find(expected), std::string::npos) << expected << "\n" << script;

    const auto replay = qt::test::runQuarterturn("test '" + recording.string() + "'");
    EXPECT_EQ(replay.code, 0) << replay.out << script;
    EXPECT_EQ(worldLines(replay.out), worldLines(run.out));
    fs::remove_all(dir);
}

// The recording's file is one of the session's inputs, or cannot be made: said at once, before the
// window opens and before the first frame, and no input is touched (the game file, a scene, the
// script it plays were overwritten at the end of the session).
TEST(Recorder, RefusesAFileThatIsAnInputOrCannotBeMadeBeforeTheFirstFrame) {
#ifndef QT_PLAYER_BUILT
    GTEST_SKIP() << "built without the player";
#endif
    const fs::path dir = fs::temp_directory_path() / ("qt-record-in-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    fs::copy(fs::path(QT_SOURCE_DIR) / "tests/scenes/flow/game", dir / "game",
             fs::copy_options::recursive);
    const fs::path game = dir / "game/game.json";
    std::ofstream(dir / "session.script") << "frames 2\n";
    fs::create_symlink(game, dir / "to_game.script");
    std::ofstream(dir / "data/settings.json") << "{\"Save\": 2}\n";
    std::vector<fs::path> inputs;
    for (const auto& e : fs::recursive_directory_iterator(dir)) inputs.push_back(e.path());
    std::vector<std::string> before;
    for (const fs::path& p : inputs) before.push_back(fs::is_regular_file(p) ? slurp(p) : "");

    struct Case {
        fs::path record;
        const char* message;
    } cases[] = {
        {game, "an input of this run"},
        {dir / "session.script", "an input of this run"},
        {dir / "to_game.script", "an input of this run"}, // the game, through a link
        {dir / "data/settings.json", "an input of this run"},
        {dir / "missing/r.script", "cannot write the recording in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.string());
        const auto r = qt::test::runQuarterturn(
            "play '" + game.string() + "' --script '" + (dir / "session.script").string() +
            "' --data-dir '" + (dir / "data").string() + "' --record '" + c.record.string() + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("\"scene\""), std::string::npos) << "a frame ran first: " << r.out;
    }
    // Scenes of the build list are inputs too.
    for (const auto& e : fs::directory_iterator(dir / "game")) {
        if (e.path().extension() != ".json" || e.path() == game) continue;
        const auto r = qt::test::runQuarterturn("play '" + game.string() + "' --record '" +
                                                e.path().string() + "'");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("an input of this run"), std::string::npos) << r.out;
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (fs::is_regular_file(inputs[i])) {
            EXPECT_EQ(slurp(inputs[i]), before[i]) << inputs[i] << " was changed";
        }
    }
    fs::remove_all(dir);
}

// The recording is written as the session goes: a player killed with -9 leaves a script that
// replays up to its last second (it left no file at all). A link at the recording's name is
// replaced by the file, never written through.
TEST(Recorder, AKilledPlayerLeavesAScriptThatReplays) {
    if (const std::string why = qt::test::playerUnavailable(); !why.empty()) GTEST_SKIP() << why;
    const fs::path dir =
        fs::temp_directory_path() / ("qt-record-kill-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path game = fs::path(QT_SOURCE_DIR) / "content/game.json";
    const fs::path recording = dir / "session.script";
    std::ofstream(dir / "elsewhere.txt") << "someone else's file\n";
    fs::create_symlink(dir / "elsewhere.txt", recording);
    std::ofstream(dir / "long.input") << "load level_1\nframes 2\ntap @P\nseconds 100000\n";
    const std::string play = std::string(QT_BINARY) + " play '" + game.string() + "' --script '" +
                             (dir / "long.input").string() + "' --record '" + recording.string() +
                             "' --data-dir '" + (dir / "data").string() + "'";
    // Killed once the tap is in the file and a second or two more of frames after it.
    const std::string inner =
        play + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() +
        "' & p=$!; n=0; while [ $n -lt 300 ] && ! grep -q '^release' '" + recording.string() +
        "' 2>/dev/null; do sleep 0.1; n=$((n+1)); done; sleep 2; "
        "kill -9 $p; wait $p; exit 0";
    std::ofstream(dir / "kill.sh") << inner << '\n';
    const std::string cmd = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' sh '" +
                            (dir / "kill.sh").string() + "'";
    std::system(cmd.c_str());
    if (slurp(dir / "err").find("cannot open a window") != std::string::npos) {
        fs::remove_all(dir);
        GTEST_SKIP() << "Xvfb did not run";
    }
    EXPECT_EQ(slurp(dir / "elsewhere.txt"), "someone else's file\n");
    ASSERT_FALSE(fs::is_symlink(recording));
    const std::string script = slurp(recording);
    for (const char* expected : {"#! run ", "load level_1\n", "press ", "release\n", "frames "})
        EXPECT_NE(script.find(expected), std::string::npos) << expected << "\n" << script;
    EXPECT_EQ(script.find("expect "), std::string::npos) << "the session never ended";
    const auto replay = qt::test::runQuarterturn("test '" + recording.string() + "'");
    EXPECT_EQ(replay.code, 0) << replay.out << script;
    EXPECT_NE(replay.out.find("\"scene\":\"level_1\""), std::string::npos) << replay.out;
    fs::remove_all(dir);
}

} // namespace
