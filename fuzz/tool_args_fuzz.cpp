// Fuzz harness: the arguments of the tools that write files, `solve` and `play --record`. The
// first byte picks one. For the solver, the input is its options, one per line ("--dt 1e-300",
// "--scene", "--out level.scene.json", "--first"...), run against a small level with a short time
// budget: it answers 0, 1, 2 (or stops by a signal), never throws, and never writes to its own
// level. For the recorder, the input is a file name (an input of the session, a link, a folder
// that does not exist...) and then input events of a session on the same level: either the name
// is refused, or the recording it leaves parses as a runner script and no input was touched.
#include "fuzz_support.hpp"

#include "player/recorder.hpp"
#include "script.hpp"
#include "solve_command.hpp"

#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two blocks and a goal one tap away, and a clock that never rests.
constexpr const char* kLevel = R"({"name": "fuzz_level", "objects": [
  {"id": "Cam", "tag": "MainCamera", "position": [-18.37, 15, -17.37], "euler": [30, 45, 0],
   "components": [{"type": "Camera", "orthographic": true, "size": 5}]},
  {"id": "Manager", "components": [{"type": "GameManager", "player": "@Player"}]},
  {"id": "S", "components": [{"type": "Walkable", "possiblePaths": [{"target": "@G", "active": true}]},
     {"type": "BoxCollider"}]},
  {"id": "G", "position": [0, 0, 1], "components": [{"type": "Walkable",
     "possiblePaths": [{"target": "@S", "active": true}]}, {"type": "BoxCollider"}, {"type": "goNext"}]},
  {"id": "Finish", "position": [0, 0.5, 1], "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6],
     "isTrigger": true}]},
  {"id": "Clock", "components": [{"type": "DebugScript"}]},
  {"id": "Player", "position": [0, 0.5, 0], "components": [{"type": "PlayerController"}],
   "children": [{"id": "Probe", "tag": "Player", "components": [{"type": "playerposition",
     "standPoint": "@S"}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]}]}
]})";

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// The scratch folder with the level, a link to it and a link to a file elsewhere.
const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path d = qt::fuzz::scratchDir() / "tools";
        qt::fuzz::resetDir(d);
        std::ofstream(d / "level.scene.json") << kLevel;
        std::ofstream(d / "elsewhere.txt") << "kept\n";
        std::error_code ec;
        fs::create_symlink(d / "level.scene.json", d / "to_level", ec);
        return d;
    }();
    return dir;
}

/// Put back what an input may have changed: the outputs go, links are made again.
void tidy() {
    const fs::path& d = folder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(d, ec)) {
        const std::string n = e.path().filename().string();
        if (n != "level.scene.json" && n != "elsewhere.txt") fs::remove_all(e.path(), ec);
    }
    fs::create_symlink(d / "level.scene.json", d / "to_level", ec);
    fs::create_symlink(d / "elsewhere.txt", d / "to_elsewhere", ec);
}

/// A name under the scratch folder (never outside it: `..` and absolute names are kept inside).
fs::path inside(const std::string& name) {
    std::string n = name;
    for (std::size_t at; (at = n.find("..")) != std::string::npos;) n.replace(at, 2, "_");
    while (!n.empty() && n.front() == '/') n.erase(0, 1);
    return folder() / n;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

void checkInputsKept() {
    if (slurp(folder() / "level.scene.json") != kLevel ||
        slurp(folder() / "elsewhere.txt") != "kept\n")
        std::abort(); // an input was written
}

void fuzzSolve(const std::string& text) {
    qt::solve::Options o;
    o.content = folder() / "level.scene.json";
    o.maxSeconds = 0.3;
    o.maxStates = 8;
    for (const std::string& l : lines(text)) {
        const auto space = l.find(' ');
        const std::string key = l.substr(0, space);
        const std::string value = space == std::string::npos ? "" : l.substr(space + 1);
        char* end = nullptr;
        if (key == "--dt") o.dt = std::strtod(value.c_str(), &end);
        if (key == "--scene") o.scene = value;
        if (key == "--seed") o.seed = std::strtoull(value.c_str(), &end, 10);
        if (key == "--max-states")
            o.maxStates = std::min(8LL, std::strtoll(value.c_str(), &end, 10));
        if (key == "--max-seconds") o.maxSeconds = std::min(0.3, std::strtod(value.c_str(), &end));
        if (key == "--first") o.firstOnly = true;
        if (key == "--out") o.out = inside(value);
        if (key == "--screen") o.screen = qt::Vec2(float(std::strtod(value.c_str(), &end)), 720);
    }
    // Small frame times make one try long: the time budget must bound them too.
    std::ostringstream out, err;
    const int code = qt::solve::solve(o, out, err);
    if (code != 0 && code != 1 && code != 2) std::abort();
    checkInputsKept();
}

void fuzzRecord(const std::string& text) {
    const auto all = lines(text);
    if (all.empty()) return;
    const fs::path file = inside(all[0]);
    const fs::path game = folder() / "level.scene.json";
    std::unique_ptr<qt::player::Recorder> rec;
    try {
        rec = std::make_unique<qt::player::Recorder>(
            file, game, std::vector<fs::path>{game, folder() / "data"});
    } catch (const qt::LoadError&) {
        checkInputsKept();
        return;
    }
    qt::EngineConfig cfg;
    cfg.dataDir = folder() / "data";
    cfg.types = qt::gameTypes();
    qt::Engine e(cfg);
    qt::ContentLoader loader;
    qt::installGame(e, qt::loadContent(game), loader);
    std::string error;
    if (!e.loadSceneNow(0, error)) std::abort();
    rec->started(e);
    static const char* kKeys[] = {"Left", "Right", "Up", "Down", "Escape", "Space", "R", "A", "7"};
    for (std::size_t i = 1; i < all.size() && i < 200; ++i) {
        const std::string& l = all[i];
        const unsigned char c = l.empty() ? 0 : static_cast<unsigned char>(l[0]);
        const float x =
            float((l.size() > 1 ? int(static_cast<unsigned char>(l[1])) : 0) * 10 - 500);
        const float y = float((l.size() > 2 ? int(static_cast<unsigned char>(l[2])) : 0) * 5 - 100);
        switch (c % 6) {
        case 0:
            e.input().setPointer(qt::Vec2(x, y), true);
            break;
        case 1:
            e.input().setPointer(qt::Vec2(x, y), false);
            break;
        case 2:
            e.input().setKey(kKeys[std::size_t(x + 500) % 9], true);
            break;
        case 3:
            e.input().setKey(kKeys[std::size_t(y + 100) % 9], false);
            break;
        case 4:
            e.input().setAxisOverride(qt::Vec2(x / 500, y / 500));
            break;
        default:
            e.input().setAxisOverride(std::nullopt);
            break;
        }
        rec->beforeStep(e);
        e.step(1.0f / 60);
    }
    if (!rec->finish(e, error)) return; // said, as the player says it
    checkInputsKept();
    try {
        qt::runner::parseScript(slurp(file), "recording.script");
    } catch (const qt::runner::ScriptError& ex) {
        std::cerr << "the recording does not parse: " << ex.what() << "\n" << slurp(file);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    tidy();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        fuzzSolve(text);
    else
        fuzzRecord(text);
    return 0;
}
