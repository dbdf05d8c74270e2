// quarterturn solve on a small level (solve/dead_end.scene.json): the goal two blocks away, a
// one-way step onto a block with no way back (a soft-lock) and a block nothing leads to. The
// printed answer is the shortest and replays with `test`; a level with its goal cut off exits 1
// with what was explored; a search that hits its cap says so. The bundled levels are solved and
// replayed by the test command itself (tests/CMakeLists.txt).
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kLevel = fs::path(QT_SOURCE_DIR) / "tests/apps/solve/dead_end.scene.json";

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class SolveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qt-solve-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    /// The level with its one way onto the goal closed.
    fs::path cutOff() {
        std::string text = slurp(kLevel);
        const std::string open = R"({"target": "@G", "active": true})";
        const auto at = text.find(open);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, open.size(), R"({"target": "@G", "active": false})");
        const fs::path p = dir / "cut_off.scene.json";
        std::ofstream(p) << text;
        return p;
    }
    /// The level with its one way onto the goal open only while a gate, turned by the arrow keys,
    /// stands square: a keyboard finishes it, a touch screen cannot.
    fs::path keyGate() {
        std::string text = slurp(kLevel);
        const std::string manager = R"({"type": "GameManager", "player": "@Player"}]},)";
        const auto at = text.find(manager);
        EXPECT_NE(at, std::string::npos);
        text.replace(
            at, manager.size(),
            R"({"type": "GameManager", "player": "@Player", "pivots": ["@Gate"],)"
            R"( "pathConditions": [{"conditions": [{"conditionObject": "@Gate",)"
            R"( "eulerAngle": [0, 0, 0]}], "paths": [{"block": "@A", "index": 1}]}]}]},)"
            R"( {"id": "Gate", "name": "Gate", "position": [0, 1, 3], "euler": [0, 90, 0]},)");
        const fs::path p = dir / "key_gate.scene.json";
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(SolveTest, PrintsTheShortestAnswerAsAScriptThatReplays) {
    const fs::path script = dir / "dead_end.script";
    const auto r =
        qt::test::runQuarterturn("solve '" + kLevel.string() + "' --out '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    // One tap: the heroine walks S, A, G by herself; the detour by A is not a second action.
    EXPECT_NE(r.out.find("solved in 1 actions: tap @G"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("states/s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("blocks no explored state reaches: @C\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 soft-locks"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  tap @B\n"), std::string::npos) << r.out;

    const std::string text = slurp(script);
    EXPECT_EQ(text.rfind("#! run ", 0), 0u) << text;
    EXPECT_NE(text.find("tap @G\n"), std::string::npos) << text;
    // A lone scene file finishes by asking for a scene its list lacks.
    EXPECT_NE(text.find("expect log \"scene load refused"), std::string::npos) << text;
    const auto replay = qt::test::runQuarterturn("test '" + script.string() + "'");
    EXPECT_EQ(replay.code, 0) << replay.out << text;
}

TEST_F(SolveTest, NoWayToFinishAndTheCapAreReportedNotCrashed) {
    const fs::path level = cutOff();
    const auto none = qt::test::runQuarterturn("solve '" + level.string() + "'");
    EXPECT_EQ(none.code, 1) << none.out;
    EXPECT_NE(none.out.find("# No way to finish found; "), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("no way to finish the level was found"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("states explored"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("blocks no explored state reaches: @C, @G\n"), std::string::npos)
        << none.out;
    // Every state is a dead end once the goal is gone, the start among them.
    EXPECT_NE(none.out.find("(the start)"), std::string::npos) << none.out;

    EXPECT_NE(none.out.find("the goal: @Finish (animate sets \"finish\" on @G, whose animation "
                            "loads a scene)"),
              std::string::npos)
        << none.out;

    // The goal moved off every walk, and a path condition no state meets: both are named.
    std::string text = slurp(kLevel);
    const std::string goal = R"("position": [0, 0.5, 2])";
    const std::string manager = R"({"type": "GameManager", "player": "@Player")";
    ASSERT_NE(text.find(goal), std::string::npos);
    ASSERT_NE(text.find(manager), std::string::npos);
    text.replace(text.find(goal), goal.size(), R"("position": [6, 0.5, 6])");
    text.replace(text.find(manager), manager.size(),
                 manager +
                     R"(, "pathConditions": [{"pathConditionName": "gate", "conditions": )"
                     R"([{"conditionObject": "@Cam", "eulerAngle": [0, 0, 0]}], "paths": []}])");
    const fs::path away = dir / "away.scene.json";
    std::ofstream(away) << text;
    const auto why = qt::test::runQuarterturn("solve '" + away.string() + "'");
    EXPECT_EQ(why.code, 1) << why.out;
    EXPECT_NE(why.out.find("path conditions no explored state meets:\n  @Manager "
                           "pathConditions[0] \"gate\" (@Cam at [0, 0, 0])"),
              std::string::npos)
        << why.out;
    EXPECT_NE(why.out.find("  what keeps it from firing: animate's volume holds no walk point"),
              std::string::npos)
        << why.out;

    const auto capped = qt::test::runQuarterturn("solve '" + level.string() + "' --max-states 1");
    EXPECT_EQ(capped.code, 1) << capped.out;
    EXPECT_NE(capped.out.find("search cap reached"), std::string::npos) << capped.out;
    EXPECT_EQ(capped.out.find("soft-locks ("), std::string::npos)
        << "an unfinished search knows no soft-locks";

    const auto bad = qt::test::runQuarterturn("solve '" + level.string() + "' --max-states 0");
    EXPECT_EQ(bad.code, 2) << bad.out;
    const auto missing = qt::test::runQuarterturn("solve '" + (dir / "nope.json").string() + "'");
    EXPECT_EQ(missing.code, 2) << missing.out;
}

TEST_F(SolveTest, TouchOnlyLeavesOutTheKeys) {
    const fs::path level = keyGate();
    const auto keys = qt::test::runQuarterturn("solve '" + level.string() + "' --first");
    ASSERT_EQ(keys.code, 0) << keys.out;
    EXPECT_NE(keys.out.find("solved in 2 actions: key "), std::string::npos) << keys.out;
    const auto touch =
        qt::test::runQuarterturn("solve '" + level.string() + "' --first --touch-only");
    EXPECT_EQ(touch.code, 1) << touch.out;
    EXPECT_EQ(touch.out.find("key "), std::string::npos) << touch.out;
}

} // namespace
