// Fuzz harness: a scene file built into a fresh engine, then a few frames played. A LoadError is
// the loader doing its job; any other exception, a crash or a sanitizer report is a finding.
#include "fuzz_support.hpp"

#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qt::registerAllTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto dataDir = qt::fuzz::scratchDir() / "scene-data";
    qt::fuzz::resetDir(dataDir);
    qt::Engine engine(qt::EngineConfig{{1280, 720}, dataDir, 0});
    try {
        const qt::Json j = qt::parseJsonText(text, "fuzz.scene.json");
        qt::buildScene(engine, j, "fuzz.scene.json", 0, "fuzz");
    } catch (const qt::LoadError&) {
        engine.discardStaged();
        return 0;
    }
    // A scene that loads must also survive its first frames: spawn, begin, ticks, physics, a tap.
    engine.step(1.0f / 60);
    engine.input().setPointer(qt::Vec2(640, 360), true);
    engine.step(1.0f / 60);
    engine.input().setPointerHeld(false);
    engine.step(1.0f / 60);
    return 0;
}
