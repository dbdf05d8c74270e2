// Scene load: a 10,000-object scene file built into the engine, against parsing the same JSON
// alone; and a 40,000-block level file loaded into an empty engine, against loading it again
// over itself (the reload also tears the old level down).
#include "bench_support.hpp"

#include "content/json_text.hpp"
#include "content/scene_file.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// Both cases read one JSON string, built on first use and kept for the process, so they parse the
// same bytes. The engine case adds a fresh world and the building of the scene from the parsed
// tree.
std::string bigScene() {
    qt::Json objs = qt::Json::array();
    for (int i = 0; i < 10000; ++i) {
        std::string id = "B";
        id += std::to_string(i);
        // Integer division lays the blocks on a 100 × 100 grid, no two in one place: i = 4217
        // stands at x 17, z 42.
        qt::Json o = {{"id", id}, {"name", "Block"}, {"position", {i % 100, 0, i / 100}}};
        o["components"] = qt::Json::array(
            {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}, {"mesh", "cube"}}});
        o["children"] = qt::Json::array(
            {{{"name", "Trig"},
              {"position", {0, 0.5, 0}},
              {"components",
               qt::Json::array(
                   {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.6, 0.6, 0.6}}}})}}});
        objs.push_back(o);
    }
    return qt::Json{{"name", "big"}, {"objects", objs}}.dump();
}

const std::string& text() {
    static const std::string t = bigScene();
    return t;
}

void BM_SceneLoadFloor(benchmark::State& state) {
    text(); // generated once, outside the timing
    for (auto _ : state) {
        qt::Json j = qt::Json::parse(text());
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_SceneLoadFloor)->Unit(benchmark::kMillisecond);

void BM_SceneLoadEngine(benchmark::State& state) {
    text();
    for (auto _ : state) {
        qt::bench::World w;
        qt::Json j = qt::parseJsonText(text(), "big.json");
        qt::buildScene(*w.engine, j, "big.json", 0, "big");
        benchmark::DoNotOptimize(w.engine->roots().size());
        state.PauseTiming(); // tearing the world down is not part of a load
        w.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoadEngine)->Unit(benchmark::kMillisecond);

const std::string& bigLevel() {
    static const std::string t = qt::bench::levelJson(qt::bench::LevelShape{.side = 200}).dump();
    return t;
}

// A world whose build list is the 40,000-block level as a file, read the way a game reads it.
struct LevelWorld {
    LevelWorld() {
        std::filesystem::create_directories(w.dir);
        const std::filesystem::path file = w.dir / "big.scene.json";
        std::ofstream(file, std::ios::binary) << bigLevel();
        w.engine->setBuildList({{"big", file.string()}}, &loader);
    }
    void load() {
        std::string error;
        if (!w.engine->loadSceneNow(0, error)) throw std::runtime_error(error);
        benchmark::DoNotOptimize(w.engine->roots().size());
    }
    qt::bench::World w;
    qt::ContentLoader loader;
};

void BM_FirstLoad(benchmark::State& state) {
    bigLevel();
    for (auto _ : state) {
        state.PauseTiming();
        auto lw = std::make_unique<LevelWorld>();
        state.ResumeTiming();
        lw->load();
        state.PauseTiming();
        lw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond);

void BM_Reload(benchmark::State& state) {
    bigLevel();
    for (auto _ : state) {
        state.PauseTiming();
        auto lw = std::make_unique<LevelWorld>();
        lw->load();
        state.ResumeTiming();
        lw->load(); // the old level goes as the new one commits
        state.PauseTiming();
        lw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

} // namespace
