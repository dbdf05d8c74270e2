// Fuzz harness: the game file (build list, pages, screen, quality). The fuzzed text is parsed as
// JSON and read as a game file whose folder holds one real scene, so scene paths resolve to
// something; a LoadError is the expected refusal, anything else is a finding.
#include "fuzz_support.hpp"

#include "content/game_file.hpp"
#include "content/json_text.hpp"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto dir = [] {
        const auto d = qt::fuzz::scratchDir() / "game";
        qt::fuzz::resetDir(d);
        std::ofstream(d / "level.json") << R"({"name": "level", "objects": []})";
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const qt::Json j = qt::parseJsonText(text, "game.json");
        if (!qt::isGameFile(j)) return 0;
        const qt::GameFile g = qt::parseGameFile(j, dir / "game.json");
        // What installGame relies on: a non-empty build list with a name for every entry.
        if (g.scenes.empty()) __builtin_trap();
    } catch (const qt::LoadError&) {
    }
    return 0;
}
