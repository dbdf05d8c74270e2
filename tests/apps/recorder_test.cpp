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
         {"load level_1\n", "press ", "move ", "release\n", "click @PauseButton\n",
          "click @ResumeButton\n", "key down Left\n", "key up Left\n", "axis 0.5 0\n", "axis off\n",
          "expect scene.name == \"level_1\"\n",
          "expect @Player PlayerController.currentCube == \"@Arm\"\n",
          "expect @Player position ~= [", "expect setting Save == 2\n"})
        EXPECT_NE(script.find(expected), std::string::npos) << expected << "\n" << script;

    const auto replay = qt::test::runQuarterturn("test '" + recording.string() + "'");
    EXPECT_EQ(replay.code, 0) << replay.out << script;
    EXPECT_EQ(worldLines(replay.out), worldLines(run.out));
    fs::remove_all(dir);
}

} // namespace
