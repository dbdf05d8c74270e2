// Fuzz harness: a scene file built into a fresh engine, then a few frames played. A LoadError is
// the loader doing its job; any other exception, a crash or a sanitizer report is a finding. The
// same text is also read the way a load reads it, one top-level object at a time: that reader
// must refuse whatever the whole document's build refuses, and stage the same objects otherwise.
#include "fuzz_support.hpp"

#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "content/scene_stream.hpp"
#include "platform/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Objects in the trees of `roots`, the roots included.
std::size_t treeSize(const std::vector<qt::GameObject*>& roots) {
    std::vector<const qt::Transform*> todo;
    for (const qt::GameObject* r : roots) todo.push_back(&r->transform());
    std::size_t n = 0;
    while (!todo.empty()) {
        const qt::Transform* t = todo.back();
        todo.pop_back();
        ++n;
        for (const qt::Transform* c : t->children()) todo.push_back(c);
    }
    return n;
}

struct Shape {
    std::string name;
    std::size_t roots = 0, templates = 0, objects = 0;
    bool operator==(const Shape&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto streamDir = qt::fuzz::scratchDir() / "scene-stream-data";
    qt::fuzz::resetDir(streamDir);
    Shape streamed;
    bool streamTook = false;
    {
        qt::Engine engine(qt::EngineConfig{{1280, 720}, streamDir, 0, qt::gameTypes()});
        qt::scene::StagedScene s;
        streamTook = qt::scene::streamScene(engine, text, "fuzz.scene.json", "fuzz", true, s);
        if (streamTook) {
            std::vector<qt::GameObject*> all = s.roots;
            all.insert(all.end(), s.templates.begin(), s.templates.end());
            streamed = Shape{s.name, s.roots.size(), s.templates.size(), treeSize(all)};
        }
        engine.discardStaged();
    }
    const auto dataDir = qt::fuzz::scratchDir() / "scene-data";
    qt::fuzz::resetDir(dataDir);
    qt::Engine engine(qt::EngineConfig{{1280, 720}, dataDir, 0, qt::gameTypes()});
    // What the document built, seen as its load is announced: before any hook has run.
    Shape built;
    engine.onSceneLoaded = [&](const std::string& name, int) {
        std::vector<qt::GameObject*> roots, all;
        for (qt::Transform* r : engine.roots()) roots.push_back(&r->gameObject());
        all = roots;
        all.insert(all.end(), engine.templates().begin(), engine.templates().end());
        built = Shape{name, roots.size(), engine.templates().size(), treeSize(all)};
    };
    try {
        const qt::Json j = qt::parseJsonText(text, "fuzz.scene.json");
        qt::buildScene(engine, j, "fuzz.scene.json", 0, "fuzz");
    } catch (const qt::LoadError&) {
        engine.discardStaged();
        if (streamTook) std::abort(); // the reader took a scene the document refuses
        return 0;
    }
    // The reader may leave a form to the document (materials after their objects), but what it
    // builds is what the document builds.
    if (streamTook && !(streamed == built)) std::abort();
    // A scene that loads must also survive its first frames: spawn, begin, ticks, physics, a tap.
    engine.step(1.0f / 60);
    engine.input().setPointer(qt::Vec2(640, 360), true);
    engine.step(1.0f / 60);
    engine.input().setPointerHeld(false);
    engine.step(1.0f / 60);
    return 0;
}
