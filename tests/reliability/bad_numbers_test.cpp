// Numbers no scene can mean: NaN and infinities (not JSON at all), numbers beyond a double
// (1e400), beyond a float (1e39) or beyond an int. Every loader refuses them with its own error
// (a LoadError naming the file, or exit 2 from the runner), never with a crash.
#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"

#include "support/command.hpp"
#include "support/scene_slot.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace qt;
namespace fs = std::filesystem;

namespace {

class BadNumbers : public test::SceneSlotTest {
  protected:
    std::string folder() const override { return "qt-bad-numbers"; }
    std::string slotFile() const override { return "bad.json"; }
};

// What the scene loader says about each number: a part of the one message it gives.
TEST_F(BadNumbers, SceneFilesRefuseThemAndKeepTheRunningScene) {
    struct Case {
        const char* value;  // placed as the y of a position
        const char* answer; // a part of the message
    } cases[] = {
        {"NaN", "malformed JSON"},
        {"nan", "malformed JSON"},
        {"Infinity", "malformed JSON"},
        {"-Infinity", "malformed JSON"},
        {"1e400", "bad.json"},  // beyond a double: the JSON parser's own overflow
        {"-1e400", "bad.json"}, // likewise
        {"1e39", "/objects/0/position/1: expected a finite 32-bit float"},
        {"-3.5e38", "/objects/0/position/1: expected a finite 32-bit float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        write("bad.json",
              std::string(R"({"objects": [{"id": "B", "position": [0, )") + c.value + ", 0]}]}");
        std::string err;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = engine->loadSceneNow(1, err));
        EXPECT_FALSE(loaded);
        EXPECT_NE(err.find(c.answer), std::string::npos) << err;
        EXPECT_EQ(engine->activeSceneName(), "good");
        EXPECT_NE(engine->findById("A"), nullptr);
    }
    // Integers past 32 bits and fractions where a count is wanted.
    for (const char* layer : {"4294967296", "1e400", "2.5", "-1"}) {
        SCOPED_TRACE(layer);
        write("bad.json", std::string(R"({"objects": [{"id": "B", "layer": )") + layer + "}]}");
        std::string err;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = engine->loadSceneNow(1, err));
        EXPECT_FALSE(loaded);
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
    }
}

TEST_F(BadNumbers, GameFilesRefuseThem) {
    for (const char* text : {R"({"scenes": ["good.json"], "screen": [1e400, 720]})",
                             R"({"scenes": ["good.json"], "screen": [NaN, 720]})",
                             R"({"scenes": ["good.json"], "screen": [1e30, 720]})",
                             R"({"scenes": ["good.json"], "quality": 1e400})",
                             R"({"scenes": ["good.json"], "quality": 0.5})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(loadGameFile(write("game.json", text)), LoadError);
    }
}

// The command as a player of content would meet it: a bad number is bad input (exit 2 with the
// file and line), not an abort.
TEST_F(BadNumbers, TheRunnerExitsTwoOnThem) {
    const std::string bigScene =
        write("big.json", R"({"objects": [{"id": "A", "position": [0, 1e400, 0]}]})");
    const test::CommandResult scene = test::runQuarterturn("run " + bigScene);
    EXPECT_EQ(scene.code, 2) << scene.out;
    EXPECT_NE(scene.out.find("big.json"), std::string::npos) << scene.out;

    const std::string good = (dir / "good.json").string();
    // An index beyond an int once aborted the runner instead of being refused.
    const test::CommandResult index = test::runQuarterturn("run " + good + " --scene 99999999999");
    EXPECT_EQ(index.code, 2) << index.out;
    EXPECT_NE(index.out.find("outside the build list"), std::string::npos) << index.out;

    // Beyond a float but not a double: each of these reached a float cast (undefined behaviour),
    // and a path index beyond 64 bits aborted on an uncaught exception.
    const std::string menu = write(
        "menu.json", R"({"objects": [{"id": "A", "components": [{"type": "SettingsMenu"}]}]})");
    for (const char* dt : {"1e39", "1e-60", "0", "-1"}) {
        SCOPED_TRACE(dt);
        const test::CommandResult r = test::runQuarterturn("run " + good + " --dt " + dt);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("--dt must be"), std::string::npos) << r.out;
    }
    for (const char* line :
         {"expect scene.index == 1e400", "expect @A position == [0, 1e400, 0]",
          "expect scene.index == NaN", "seconds 1e400", "seconds inf", "frames 1e3", "press nan 10",
          "move 10 inf", "axis 1e400 0", "setting Save 4294967296", "load 99999999999",
          "seconds 1e300", "tap 1e300 0", "axis 1e300 0", "move 0 -3.5e38",
          "inspect @A position[99999999999999999999]",
          "expect @A position[18446744073709551616] == 0", "call @A SettingsMenu.SetVolume 1e39"}) {
        SCOPED_TRACE(line);
        write("t.script", std::string(line) + "\n");
        const test::CommandResult r =
            test::runQuarterturn("run " + menu + " --script " + (dir / "t.script").string());
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find("t.script:1: "), std::string::npos) << r.out;
    }
}

} // namespace
