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

// A short local name for the shared helper; `Result` holds the exit code and the output that the
// tests search.
Result runCommand(const std::string& args) {
    return qt::test::runQuarterturn(args);
}

// Gives each test a fresh folder with one small valid scene, s.scene.json. `runScript` plays a
// script on that scene, while tests that need other content call `write` and `runCommand`
// themselves.
class RunnerCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qt-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The tests lean on these values: Box stands at [1, 2, 3] and logs once after 0.1 s, and
        // Pick's two options make 0 and 1 the valid dropdown values. Changing one means changing
        // the expectations that quote it.
        write("s.scene.json", R"({"name": "s", "objects": [
            {"id": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"id": "Box", "position": [1, 2, 3], "components": [{"type": "BoxCollider"}, {"type": "LogTimer", "delay": 0.1}]},
            {"id": "Pick", "components": [{"type": "Dropdown", "options": ["a", "b"]}, {"type": "MeshRenderer"}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes or replaces a file in the test's folder and returns its path for use in a command
    // line. The temporary stream closes at the end of its statement, so the text is on disk before
    // any command reads it.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // The script is always called t.script, which is why the expected messages begin with
    // "t.script:" and a line number. Each call replaces the script of the call before.
    Result runScript(const std::string& script) {
        const std::string s = write("t.script", script);
        return runCommand("run " + (dir / "s.scene.json").string() + " --script " + s);
    }
    std::filesystem::path dir;
};

TEST_F(RunnerCli, BadScriptsExitTwoWithFileAndLine) {
    struct Case {
        const char* script;
        // Searched for anywhere in the output, so a row may leave out the file and line or the end
        // of a long message.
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
        // The drags: a form, a number, and an object no drag of that kind can move.
        {"turn @Box\n", "t.script:1: expected: turn @Pivot DEGREES"},
        {"slide @Box far\n", "t.script:1: bad number for AMOUNT: far"},
        {"turn @Box 90\n", "t.script:1: @Box is no pivot of a rotator (rotar.piv, "
                           "siderotate.piv, GameManager.pivots)"},
        {"slide @Box 1\n", "t.script:1: @Box has no slider handle (MOVELEFTRIGHT, MOVEUPDOWN, "
                           "MoveUpDownLots, moveOnXaxis)"},
        {"expect scene.index == [1,\n", "t.script:1: unbalanced [ ]"},
        // The reach forms: object and component indices, log looks, set, inspect frame.
        {"frames 1\nexpect @Box#0 exists == true\n", "t.script:2: bad object reference @Box#0"},
        {"tap @Box#x\n", "t.script:1: bad object reference @Box#x"},
        {"expect @Box BoxCollider[x].enabled == true\n", "t.script:1: bad index [x]"},
        {"expect nolog timer\n", "t.script:1: expect nolog needs a \"quoted text\""},
        {"expect nolog \"timer\" == 0\n", "t.script:1: expected: expect nolog \"TEXT\""},
        {"expect log.count \"timer\"\n", "t.script:1: expected: expect log.count \"TEXT\" OP N"},
        {"expect log.count \"timer\" ~= 1\n", "t.script:1: expect log.count compares with =="},
        {"expect log.count \"timer\" == 1.5\n", "t.script:1: bad number for log.count: 1.5"},
        {"set @Box LogTimer.delay\n", "t.script:1: expected: set @id TYPE.FIELD VALUE"},
        {"set @Box position [0,0,0]\n", "t.script:1: expected TYPE.FIELD or TYPE[N].FIELD"},
        {"set @Box LogTimer.delay [1\n", "t.script:1: unbalanced [ ]"},
        {"frames 1\nset @Nobody LogTimer.delay 1\n", "t.script:2: unknown object @Nobody"},
        {"set @Box Flying.speed 1\n", "t.script:1: unknown component type Flying"},
        {"set @Box LogTimer.delai 1\n", "t.script:1: unknown field path LogTimer.delai"},
        {"set @Box LogTimer[1].delay 1\n", "t.script:1: @Box has no LogTimer[1]"},
        {"set @Box LogTimer.delay \"soon\"\n",
         "t.script:1: LogTimer.delay: expected a number, found \"soon\""},
        {"set @Box LogTimer.enabled 1\n", "t.script:1: LogTimer.enabled: expected true or false"},
        {"set @Pick MeshRenderer.color [1,0,0,1]\n", "t.script:1: MeshRenderer.color is read-only"},
        {"set @Pick Dropdown.value 2\n", "t.script:1: Dropdown.value: 2 is not an option"},
        {"set @Pick Dropdown.value 0.5\n", "t.script:1: Dropdown.value: expected an option index"},
        {"inspect frame 2\n", "t.script:1: expected: inspect frame"},
        // Near misses name what was meant.
        {"tapp @Box\n", "t.script:1: unknown command tapp (did you mean tap?)"},
        {"tap @Bax\n", "t.script:1: unknown object @Bax (did you mean @Box?)"},
        {"expect @Box LogTimer.dealy == 1\n",
         "t.script:1: unknown field path LogTimer.dealy (did you mean LogTimer.delay?)"},
        {"expect @Box Logtimer.delay == 1\n",
         "unknown field path Logtimer.delay (no type Logtimer) (did you mean LogTimer?)"},
        {"call @Box LogTimer.fire\n",
         "LogTimer has no public action fire (did you mean LogTimer.Fire?)"},
        {"expect setting levelreached == 1\n",
         "t.script:1: unknown setting key levelreached (did you mean levelReached?)"},
        {"setting save 1\n", "t.script:1: unknown setting key save (did you mean Save?)"},
        {"expect scene.indx == 1\n", "unknown subject scene.indx (did you mean scene.index?)"},
    };
    for (const Case& c : cases) {
        const Result r = runScript(c.script);
        // 2 means that the script could not be used, as opposed to 1 for an expectation that
        // failed. The script is added to the message because the rows share this line.
        EXPECT_EQ(r.code, 2) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos)
            << "got: " << r.out << "\nwant: " << c.message;
    }
}

// Lines about objects, fields and calls are checked against the scene before the first frame, not
// when they are reached (after the commands before them had run): nothing is printed, no frame
// runs.
TEST_F(RunnerCli, LaterBadLinesStopTheScriptBeforeItsFirstFrame) {
    // Every row opens with a good `frames` or `seconds` line, so a runner that checked lines only
    // on reaching them would print frames first. The long index, twenty nines, is about 10^20 and
    // above the largest 64-bit number (about 1.8 × 10^19), so it must be reported as too large and
    // not wrap round to a small index.
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 5\ntap @Box\nexpect @Nobody position == [0,0,0]\n",
         "t.script:3: unknown object @Nobody"},
        {"seconds 1\ninspect @Box Flying.speed\n", "t.script:2: unknown field path Flying.speed"},
        {"frames 5\nexpect @Box LogTimer[1].delai == 1\n",
         "t.script:2: unknown field path LogTimer[1].delai"},
        {"frames 5\ncall @Box LogTimer.Explode\n", "t.script:2: LogTimer has no public action"},
        {"frames 5\ncall @Box LogTimer.Fire 3\n", "t.script:2: LogTimer.Fire takes no argument"},
        {"frames 5\ntap @Ghost#2\n", "t.script:2: unknown object @Ghost"},
        {"frames 5\nset @Nobody LogTimer.delay 1\n", "t.script:2: unknown object @Nobody"},
        {"frames 5\nset @Box Flying.speed 1\n", "t.script:2: unknown component type Flying"},
        {"frames 5\nset @Box LogTimer.delai 1\n", "t.script:2: unknown field path LogTimer.delai"},
        {"frames 5\ninspect @Box position[99999999999999999999]\n",
         "t.script:2: index [99999999999999999999] too large"},
        {"frames 5\nset @Box LogTimer[99999999999999999999].delay 1\n",
         "t.script:2: index [99999999999999999999] too large"},
    };
    for (const Case& c : cases) {
        const Result r = runScript(c.script);
        EXPECT_EQ(r.code, 2) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos)
            << "got: " << r.out << "\nwant: " << c.message;
        // The quoted key is what printed run lines carry; finding none shows that the error came
        // before the first of them.
        EXPECT_EQ(r.out.find("\"frame\""), std::string::npos) << "nothing ran: " << r.out;
    }
}

// Covers the exit codes of a valid script: 0 when all expectations hold, 1 when one fails.
TEST_F(RunnerCli, ExpectsDecideTheExitCode) {
    EXPECT_EQ(runScript("frames 1\nexpect @Box position == [1, 2, 3]\n").code, 0);
    // `~=` compares within the tolerance given last. Box has z = 3 and the script wants 3.1, so
    // the difference of 0.1 is over 0.01 and the expectation fails.
    const Result r = runScript("frames 1\nexpect @Box position ~= [1, 2, 3.1] 0.01\n");
    EXPECT_EQ(r.code, 1);
    // A failed line must also show the value found, so the reader need not run the scene again.
    EXPECT_NE(r.out.find(R"("ok":false,"actual":[1,2,3])"), std::string::npos) << r.out;
    // 0.2 s is 12 frames of 1/60 s, well past the timer's delay of 0.1 s, so both its log line and
    // its `fired` count must be there.
    EXPECT_EQ(
        runScript("seconds 0.2\nexpect log \"timer\"\nexpect @Box LogTimer.fired >= 1\n").code, 0);
}

// The `nolog` line passes although the timer has logged, because the count before it used up the
// lines it looked at. The order of the two lines in the script therefore matters.
TEST_F(RunnerCli, ReachFormsPrintWhatTheySee) {
    // A log count prints the count it saw; inspect frame prints the frame's timing.
    const Result r = runScript("seconds 0.35\nexpect log.count \"timer\" == 1\n"
                               "expect nolog \"timer\"\nframes 2\ninspect frame\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(R"("expect":"expect log.count \"timer\" == 1","ok":true,"actual":1})"),
              std::string::npos)
        << r.out;
    // 0.35 s is 21 frames at 1/60 s, and two more make 23; 23 / 60 gives the t of 0.383333. A
    // different fixed step would change each of these numbers.
    EXPECT_NE(r.out.find(R"({"frame":23,"t":0.383333,"inspect":"frame","value":{"frame":23,)"
                         R"("dt":0.016666668,"deltaTime":0.016666668,"timeScale":1}})"),
              std::string::npos)
        << r.out;
    // A failed count and a line that should be absent fail the run, exit 1.
    EXPECT_EQ(runScript("seconds 0.35\nexpect log.count \"timer\" >= 2\n").code, 1);
    // The same `nolog` as above, now with no look before it to clear the lines, so it finds the
    // timer's line and fails.
    EXPECT_EQ(runScript("seconds 0.35\nexpect nolog \"timer\"\n").code, 1);
}

// The lines a look at the log sees are the most recent ones: a long run without one holds a
// bounded number, and a look that misses, or could not see them all, says how many were dropped.
TEST_F(RunnerCli, ALongRunKeepsOnlyRecentLogLinesForExpectLog) {
    // Builds 60 objects whose timers have no delay and repeat, so each logs "tick" on every frame.
    // The comma goes before each object but the first, which keeps the JSON valid.
    std::string objects;
    for (int i = 0; i < 60; ++i)
        objects +=
            std::string(i ? "," : "") +
            R"({"components": [{"type": "LogTimer", "delay": 0, "repeat": true, "message": "tick"}]})";
    // The script looks three times. The first look misses and reports 108,000 - 100,000 = 8,000
    // lines dropped. The second follows with no frame between, so it has nothing left to find and
    // nothing dropped. Another 1,800 frames then fill the store again, and the last look reports
    // 8,000 once more, not 16,000.
    write("chatty.json", R"({"name": "chatty", "objects": [)" + objects + "]}");
    // 60 lines a frame for 1,800 frames: 108,000 lines against room for 100,000.
    const std::string s =
        write("t.script", "frames 1800\nexpect log \"never\"\nexpect log \"tick\"\n"
                          "frames 1800\nexpect nolog \"never\"\n");
    const Result r = runCommand("run " + (dir / "chatty.json").string() + " --script " + s);
    // All three expectations are meant to fail, hence the 1. Failure messages show just the last
    // 500 characters of a very long output; the subtraction needs an output of at least that
    // length.
    EXPECT_EQ(r.code, 1) << r.out.substr(r.out.size() - 500);
    EXPECT_NE(
        r.out.find(R"("expect":"expect log \"never\"","ok":false,"actual":null,"dropped":8000})"),
        std::string::npos)
        << r.out.substr(r.out.size() - 500);
    // The brace right after null matters: it shows that this line carries no "dropped" count.
    EXPECT_NE(r.out.find(R"("expect":"expect log \"tick\"","ok":false,"actual":null})"),
              std::string::npos)
        << "the look cleared the lines";
    // "never" may be among the lines dropped: an absence cannot be vouched for.
    EXPECT_NE(
        r.out.find(R"("expect":"expect nolog \"never\"","ok":false,"actual":0,"dropped":8000})"),
        std::string::npos)
        << r.out.substr(r.out.size() - 500);
}

// Faults outside the script give the same exit code 2: content that does not parse, an option
// value that cannot be read, and a file that is not there.
TEST_F(RunnerCli, BadContentAndArgumentsExitTwo) {
    write("broken.json", "{\"objects\": [}");
    const Result r = runCommand("run " + (dir / "broken.json").string());
    EXPECT_EQ(r.code, 2);
    // The column points at the character that cannot follow: in {"objects": [} the closing brace
    // is the 14th, where an element or ] was due.
    EXPECT_NE(r.out.find("broken.json:1:14: malformed JSON"), std::string::npos) << r.out;
    // The scene itself is valid here, so the 2 can only come from the `--screen` value.
    EXPECT_EQ(runCommand("run " + (dir / "s.scene.json").string() + " --screen 12by7").code, 2);
    EXPECT_EQ(runCommand("run " + (dir / "missing.json").string()).code, 2);
}

// Plays one script twice in separate processes and compares everything printed. The script mixes
// frames, seconds, an inspect and a log look, so a value that varied from run to run in any of
// their lines would show up.
TEST_F(RunnerCli, OutputIsTheSameBytesEveryRun) {
    const std::string script = "frames 3\ninspect @Box\nseconds 0.5\nexpect log \"timer\"\n";
    // The declarators are evaluated in order, so the second run starts after the first has ended
    // and rewrites t.script with the same text.
    const Result a = runScript(script), b = runScript(script);
    EXPECT_EQ(a.code, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    // Two empty outputs would be equal as well; this asks for the opening line, which reports the
    // scene at frame 0 and time 0.
    EXPECT_NE(a.out.find(R"({"frame":0,"t":0,"scene":"s","index":0})"), std::string::npos) << a.out;
}

} // namespace
