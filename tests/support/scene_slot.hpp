// A fixture for loading content under test: an engine whose build list holds a good scene (index 0,
// loaded at set-up) and a slot (index 1) that each case writes and loads, so that a refused scene
// can be seen to leave the good one running.
#pragma once

#include "content/registry.hpp"
#include "content/scene_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace qt::test {

class SceneSlotTest : public ::testing::Test {
  protected:
    /// The scene running when a case starts.
    virtual std::string goodScene() const {
        return R"({"name": "good", "objects": [{"id": "A"}]})";
    }
    /// A distinct folder name per fixture, so fixtures never share files.
    virtual std::string folder() const = 0;
    /// The slot's file name (messages name it).
    virtual std::string slotFile() const { return "slot.json"; }

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / (folder() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()});
        engine->setBuildList({SceneEntry{"good", write("good.json", goodScene())},
                              SceneEntry{"slot", (dir / slotFile()).string()}},
                             &loader);
        std::string err;
        ASSERT_TRUE(engine->loadSceneNow(0, err)) << err;
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    /// Write `text` into the slot and load it: the error, or "" when it loaded.
    std::string loadSlot(const std::string& text) {
        write(slotFile(), text);
        std::string err;
        return engine->loadSceneNow(1, err) ? "" : err;
    }

    std::filesystem::path dir;
    ContentLoader loader;
    std::unique_ptr<Engine> engine;
};

} // namespace qt::test
