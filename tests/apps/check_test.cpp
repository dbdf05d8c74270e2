// quarterturn check: one small broken scene per finding (tests/scenes/check/), each found with its
// code, object and line; a clean scene passes --strict; test and solve stop on an error first.
#include "support/command.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qt::test::runQuarterturn;

// The tests only read from this folder; the one that needs scripts beside its scenes works on
// copies in a temporary folder.
const fs::path kDir = fs::path(QT_SOURCE_DIR) / "tests/scenes/check";

// Collects the findings from `--json` output, one object per line. Lines that do not start with
// '{' are passed over; one that does but is malformed makes `parse` throw, which fails the calling
// test.
std::vector<nlohmann::json> findings(const std::string& out) {
    std::vector<nlohmann::json> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') all.push_back(nlohmann::json::parse(line));
    return all;
}

// Runs `check --json` on each scene and compares the code, object, severity and exit code with the
// table. A new kind of finding needs a scene that breaks nothing else, since any second code in
// the output fails its row.
TEST(Check, EachBrokenSceneGivesItsFinding) {
    struct Case {
        const char* file;
        const char* code;
        const char* id; // the object the finding names ("" for the file as a whole)
        bool error;
    } cases[] = {
        {"unknown_mesh.scene.json", "unknown-mesh", "B", true},
        {"unknown_clip.scene.json", "unknown-clip", "Bell", true},
        {"unknown_trigger.scene.json", "unknown-animator-trigger", "B_trig", true},
        {"unknown_state.scene.json", "unknown-animator-state", "Open", true},
        {"game/game.json", "unknown-scene", "Exit", true},
        {"path_index_outside.scene.json", "path-index-outside", "Manager", true},
        {"no_stand_point.scene.json", "no-stand-point", "Probe", true},
        {"no_probe.scene.json", "no-probe", "Heroine", true},
        {"connection_without_target.scene.json", "connection-without-target", "A", true},
        {"connection_to_no_block.scene.json", "connection-to-no-block", "A", true},
        {"load_error.scene.json", "load-error", "", true},
        {"one_way_connection.scene.json", "one-way-connection", "A", false},
        {"connection_apart.scene.json", "connection-apart", "A", false},
        {"condition_negative.scene.json", "condition-never-holds", "Manager", false},
        {"condition_between.scene.json", "condition-never-holds", "Manager", false},
        {"tag_never_carried.scene.json", "tag-never-carried", "B_trig", false},
        {"trigger_unreached.scene.json", "trigger-unreached", "Chime", false},
    };
    for (const Case& c : cases) {
        const std::string file = (kDir / c.file).string();
        const auto r = runQuarterturn("check '" + file + "' --json");
        const auto found = findings(r.out);
        // Stops the test here, because the lines below read `found[0]`.
        ASSERT_FALSE(found.empty()) << c.file << ": " << r.out;
        // A set, so a scene may give the same finding more than once, but not a different one
        // beside it.
        std::set<std::string> codes;
        for (const auto& f : found) codes.insert(f["code"].get<std::string>());
        EXPECT_EQ(codes, std::set<std::string>{c.code}) << c.file << ": " << r.out;
        // Object, severity, message, line and fix are checked on the first finding only, so the
        // order of output matters where a scene gives several.
        EXPECT_EQ(found[0]["id"], c.id) << c.file;
        EXPECT_EQ(found[0]["severity"], c.error ? "error" : "warning") << c.file;
        EXPECT_FALSE(found[0]["message"].get<std::string>().empty()) << c.file;
        // True unless the id is "", whose first character is the terminator. The load-error row
        // therefore skips the line and fix checks, as it names no object.
        if (*c.id) {
            EXPECT_GT(found[0]["line"].get<int>(), 0) << c.file;
            EXPECT_FALSE(found[0]["fix"].get<std::string>().empty()) << c.file;
        }
        // Errors exit 2; warnings 0, or 1 under --strict.
        EXPECT_EQ(r.code, c.error ? 2 : 0) << c.file;
        // Only warnings need the second run: `--strict` turns their 0 into 1, while an error has
        // already given 2.
        if (!c.error) {
            EXPECT_EQ(runQuarterturn("check --strict '" + file + "'").code, 1) << c.file;
        }
    }
}

// Pins the readable form in one piece: file, line, severity, code, object with its name, message
// and fix. The search starts at the file name, so the folder printed before it does not matter.
TEST(Check, TextFormNamesFileLineObjectCodeAndFix) {
    const auto r = runQuarterturn("check '" + (kDir / "unknown_mesh.scene.json").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("unknown_mesh.scene.json:4: error unknown-mesh: @B \"B\": "
                         "MeshRenderer.mesh \"stairs\" names no mesh, so it draws a cube; fix: "
                         "use \"stair\""),
              std::string::npos)
        << r.out;
    // The summary's wording follows the counts: "1 scene" and "1 error", but "0 warnings".
    EXPECT_NE(r.out.find("checked 1 scene: 1 error, 0 warnings"), std::string::npos) << r.out;
}

TEST(Check, CleanScenesPassStrict) {
    // The pivot's quarter turn brings C beside A: that connection is not "apart".
    for (const char* f : {"clean.scene.json", "turn_brings_together.scene.json"}) {
        // Under `--strict` a single warning would already give exit code 1, so a 0 covers both
        // severities.
        const auto r = runQuarterturn("check --strict '" + (kDir / f).string() + "'");
        EXPECT_EQ(r.code, 0) << f << ": " << r.out;
        EXPECT_NE(r.out.find("0 errors, 0 warnings"), std::string::npos) << r.out;
    }
}

// `test` and `solve` check the scene first: an error stops them before anything runs; a clean
// scene's run prints what it always printed.
TEST(Check, TestAndSolveStopOnAnError) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("qt-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(kDir / "unknown_mesh.scene.json", dir / "bad.scene.json");
    fs::copy_file(kDir / "clean.scene.json", dir / "good.scene.json");
    // Neither this script nor good.script names a scene; the test relies on `test` pairing each
    // with the .scene.json of the same stem beside it.
    std::ofstream(dir / "bad.script") << "frames 1\n";
    std::ofstream(dir / "good.script") << "frames 1\ninspect @A position\n";
    // Names its scene and options in its own first line, so it can share the broken scene with
    // bad.script.
    std::ofstream(dir / "unchecked.script") << "#! run bad.scene.json --no-check\nframes 1\n";
    const auto bad = runQuarterturn("test '" + (dir / "bad.script").string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find("error unknown-mesh"), std::string::npos) << bad.out;
    // Lines printed during a run carry a "frame" key, so its absence shows that the check stopped
    // the run before any output from a frame.
    EXPECT_EQ(bad.out.find("\"frame\""), std::string::npos) << bad.out;
    const auto solve = runQuarterturn("solve '" + (dir / "bad.scene.json").string() + "'");
    EXPECT_EQ(solve.code, 2);
    EXPECT_NE(solve.out.find("error unknown-mesh"), std::string::npos) << solve.out;
    // The same broken scene exits 0 with `--no-check`, which shows that the 2 above comes from the
    // check and not from running the scene.
    EXPECT_EQ(runQuarterturn("test '" + (dir / "unchecked.script").string() + "'").code, 0);
    const auto good = runQuarterturn("test '" + (dir / "good.script").string() + "'");
    const auto run = runQuarterturn("run '" + (dir / "good.scene.json").string() + "' --script '" +
                                    (dir / "good.script").string() + "'");
    EXPECT_EQ(good.code, 0);
    // Compared byte for byte with a plain `run`, so a check that finds nothing must not add even a
    // summary line to the output of `test`.
    EXPECT_EQ(good.out, run.out);
    // The checks above are EXPECTs, which do not leave the test when they fail, so this is reached
    // then too.
    fs::remove_all(dir);
}

} // namespace
