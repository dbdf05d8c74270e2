// The two-character collider gate logs one line a frame, whichever characters walk, and the
// colliders follow the flags every frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Only stdout is returned: the caller parses each line as JSON, so a stray diagnostic from stderr
// would make the parse throw. The exit code is not looked at.
std::string runOutput(const std::string& args) {
    const std::string cmd = std::string(QT_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// The id is pasted into the JSON unescaped, so it must be plain text. "A" gives object A with the
// controller and a child "AProbe" with the playerposition component.
std::string controller(const std::string& id, bool walking) {
    return R"({"id": ")" + id + R"(", "components": [{"type": "PlayerController", "walking": )" +
           (walking ? "true" : "false") + R"(}], "children": [{"id": ")" + id +
           R"(Probe", "components": [{"type": "playerposition"}]}]})";
}

class WalkingGate : public ::testing::TestWithParam<std::pair<bool, bool>> {};

TEST_P(WalkingGate, OneLineEveryFrame) {
    const auto [first, second] = GetParam();
    // Process id and both flags keep cases run in parallel apart: true, false ends in "-10".
    const auto dir =
        std::filesystem::temp_directory_path() / ("qt-gate-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(first) + std::to_string(second));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the command reads it.
    std::ofstream(dir / "gate.scene.json")
        << R"({"name": "gate", "objects": [)" << controller("A", first) << ","
        << controller("B", second) << R"(,
            {"id": "Gate", "components": [{"type": "offColliderfor2", "pc1": "@A", "pc2": "@B", "ml": ["@Lid"]}]},
            {"id": "Lid", "components": [{"type": "BoxCollider"}]}]})";
    std::ofstream(dir / "gate.script") << "frames 4\ninspect @Lid BoxCollider.enabled\n";
    const std::string out =
        runOutput("run " + (dir / "gate.scene.json").string() + " --script " +
                  (dir / "gate.script").string() + " --data-dir " + (dir / "data").string());
    // The output is already in memory, so removing the folder before the assertions leaves nothing
    // behind when one returns early.
    std::filesystem::remove_all(dir);

    const bool anyWalking = first || second;
    // One walker is enough: true, false expects the "off" text and a disabled collider.
    const std::string expected = anyWalking ? "isWalking off touch" : "isNotWalking on touch";
    // Counted by frame, since a bare total of four could hide a frame logged twice and another
    // skipped.
    std::map<int, int> linesPerFrame;
    bool sawEnabled = false, enabled = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j.contains("log")) {
            const std::string text = j["log"];
            if (text == "isWalking off touch" || text == "isNotWalking on touch") {
                EXPECT_EQ(text, expected);
                ++linesPerFrame[j["frame"].get<int>()];
            }
        }
        if (j.contains("inspect")) {
            // Tells a missing answer from a false one; the walking cases expect false and would
            // otherwise pass without any inspect line.
            sawEnabled = true;
            enabled = j["value"].get<bool>();
        }
    }
    ASSERT_EQ(linesPerFrame.size(), 4u);
    for (const auto& [frame, count] : linesPerFrame) EXPECT_EQ(count, 1) << "frame " << frame;
    ASSERT_TRUE(sawEnabled);
    EXPECT_EQ(enabled, !anyWalking);
}

INSTANTIATE_TEST_SUITE_P(Flags, WalkingGate,
                         ::testing::Values(std::pair{true, false}, std::pair{false, true},
                                           std::pair{true, true}, std::pair{false, false}));

} // namespace
