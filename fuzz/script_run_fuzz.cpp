// Fuzz harness: a runner script played against a small scene, the whole `quarterturn run` path
// (checks before the first frame, pointer and key input, calls, settings, loads, expects,
// restarts). Exit 0, 1 or 2 are the runner's answers; an "internal error" (an exception nobody
// foresaw), a crash or a sanitizer report is a finding. Scripts asking for more than a few thousand
// frames are skipped so that one input stays well inside libFuzzer's time limit.
#include "fuzz_support.hpp"

#include "runner.hpp"
#include "script.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Ids the seed scripts and hand-written lines can name: a camera, a timed collider, two walkable
// blocks with a path, a turn check reaching past its list, a settings menu (volume, quality).
constexpr const char* kScene = R"({"name": "fuzz", "objects": [
  {"id": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"id": "Box", "position": [1, 2, 3],
   "components": [{"type": "BoxCollider"}, {"type": "LogTimer", "delay": 0.05, "repeat": true}]},
  {"id": "A", "components": [{"type": "BoxCollider"},
     {"type": "Walkable", "possiblePaths": [{"target": "@B", "active": true}]}]},
  {"id": "B", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Walkable"}]},
  {"id": "Turn", "components": [{"type": "checkRotation", "walk1": "@A", "walk2": "@B", "w1": 0,
                                  "w2": 3, "go": "@Box"}]},
  {"id": "Menu", "components": [{"type": "SettingsMenu"}]}
]})";

constexpr double kDt = 1.0 / 60;
constexpr double kMaxFramesPerInput = 3000;

// Frames the script would step, counting a restart as a boot's worth.
double framesAsked(const qt::runner::Script& s) {
    using K = qt::runner::Command::Kind;
    double n = 0;
    for (const auto& c : s.commands) {
        if (c.kind == K::Frames) n += double(c.count);
        if (c.kind == K::Seconds) n += c.seconds / kDt + 1;
        if (c.kind == K::Restart) n += 10;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        if (framesAsked(qt::runner::parseScript(text, "fuzz.script")) > kMaxFramesPerInput)
            return 0;
    } catch (const qt::runner::ScriptError&) {
        return 0; // refused before anything runs; the `script` harness covers the parser
    }
    static const auto dir = [] {
        const auto d = qt::fuzz::scratchDir() / "run";
        qt::fuzz::resetDir(d);
        std::ofstream(d / "fuzz.scene.json") << kScene;
        return d;
    }();
    std::ofstream(dir / "fuzz.script", std::ios::binary | std::ios::trunc) << text;
    const auto dataDir = dir / "data";
    qt::fuzz::resetDir(dataDir);

    qt::runner::Options o;
    o.content = dir / "fuzz.scene.json";
    o.script = (dir / "fuzz.script").string();
    o.dt = kDt;
    o.dataDir = dataDir;
    std::ostringstream out, err;
    const int code = qt::runner::run(o, out, err);
    if (code < 0 || code > 2) __builtin_trap();
    // The runner's own line for an exception nobody foresaw; a script's text echoed back in a
    // message may hold the same words anywhere else.
    std::istringstream errLines(err.str());
    for (std::string line; std::getline(errLines, line);)
        if (line.rfind("internal error: ", 0) == 0) __builtin_trap();
    // Every line the runner prints is one JSON value.
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!qt::Json::accept(line)) __builtin_trap();
    return 0;
}
