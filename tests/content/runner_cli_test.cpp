// The runner as a command: bad input exits 2 naming file and line; output is deterministic.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

using Result = qt::test::CommandResult;

Result runCommand(const std::string& args) {
    return qt::test::runQuarterturn(args);
}

// Each test gets a folder whose name carries the process id, so test processes running at the same
// time don't overwrite each other's scene or script. The folder is removed after each test, and
// the next one in the same process builds it again.
class RunnerCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qt-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Box sits at [1, 2, 3] because the position expects compare against those numbers, and
        // its LogTimer delay of 0.1 is short enough for the scripts that run 0.2 or 0.5 seconds.
        write("s.scene.json", R"({"name": "s", "objects": [
            {"id": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"id": "Box", "position": [1, 2, 3], "components": [{"type": "BoxCollider"}, {"type": "LogTimer", "delay": 0.1}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Every call overwrites the same t.script, so the messages in the tests can name that file,
    // and a script must have finished before the next is written.
    Result runScript(const std::string& script) {
        const std::string s = write("t.script", script);
        return runCommand("run " + (dir / "s.scene.json").string() + " --script " + s);
    }
    std::filesystem::path dir;
};

TEST_F(RunnerCli, BadScriptsExitTwoWithFileAndLine) {
    // The line number counts comments and blank lines too: "# note", an empty line, then the
    // expect gives t.script:3.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\njump 3\n", "t.script:2: unknown command jump"},
        {"frames x\n", "t.script:1: bad number for frames: x"},
        {"# note\n\nexpect @Nobody position == [0,0,0]\n", "t.script:3: unknown object @Nobody"},
        {"expect @Box LogTimer.delai == 1\n", "t.script:1: unknown field path LogTimer.delai"},
        {"expect @Box Flying.speed == 1\n", "t.script:1: unknown field path Flying.speed"},
        {"expect @Box position =< 1\n", "t.script:1: unknown comparison =<"},
        {"call @Box LogTimer.Explode\n", "t.script:1: LogTimer has no public action Explode"},
        {"press 10\n", "t.script:1: expected: press @id | press X Y"},
        {"expect scene.index == [1,\n", "t.script:1: unbalanced [ ]"},
    };
    for (const Case& c : cases) {
        const Result r = runScript(c.script);
        // Code 2 means the script could not be understood; a script that runs but has a false
        // expect ends with 1.
        EXPECT_EQ(r.code, 2) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos)
            << "got: " << r.out << "\nwant: " << c.message;
    }
}

TEST_F(RunnerCli, ExpectsDecideTheExitCode) {
    EXPECT_EQ(runScript("frames 1\nexpect @Box position == [1, 2, 3]\n").code, 0);
    // The z values 3 and 3.1 differ by 0.1, more than the tolerance of 0.01, so this expect fails
    // and the output carries the actual position.
    const Result r = runScript("frames 1\nexpect @Box position ~= [1, 2, 3.1] 0.01\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(R"("ok":false,"actual":[1,2,3])"), std::string::npos) << r.out;
    EXPECT_EQ(
        runScript("seconds 0.2\nexpect log \"timer\"\nexpect @Box LogTimer.fired >= 1\n").code, 0);
}

TEST_F(RunnerCli, BadContentAndArgumentsExitTwo) {
    // The stray brace is the 14th character of the only line, which gives the 1:14 in the message.
    write("broken.json", "{\"objects\": [}");
    const Result r = runCommand("run " + (dir / "broken.json").string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("broken.json:1:14: malformed JSON"), std::string::npos) << r.out;
    // The scene here is the good one, so only the malformed screen size can cause the refusal.
    EXPECT_EQ(runCommand("run " + (dir / "s.scene.json").string() + " --screen 12by7").code, 2);
    EXPECT_EQ(runCommand("run " + (dir / "missing.json").string()).code, 2);
}

TEST_F(RunnerCli, OutputIsTheSameBytesEveryRun) {
    const std::string script = "frames 3\ninspect @Box\nseconds 0.5\nexpect log \"timer\"\n";
    // Two separate runs of the same script are compared byte for byte, so a clock reading or a
    // memory address in the output would fail the test.
    const Result a = runScript(script), b = runScript(script);
    EXPECT_EQ(a.code, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // Pins the first frame's record, so that two equally empty outputs could not pass as the same.
    EXPECT_NE(a.out.find(R"({"frame":0,"t":0,"scene":"s","index":0})"), std::string::npos) << a.out;
}

} // namespace
