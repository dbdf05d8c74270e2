// A fixture for the player's parts on scenes of the source tree: an engine whose build list holds
// the scene files a fixture names (paths from the source folder), loaded by index.
#pragma once

#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/engine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qt::test {

class SourceScenesTest : public ::testing::Test {
  protected:
    /// The build list: each scene's name and its file's path from the source folder.
    virtual std::vector<std::pair<std::string, std::string>> scenes() const = 0;
    /// A distinct folder name per fixture, so fixtures never share a data folder.
    virtual std::string folder() const = 0;

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / (folder() + "-" + std::to_string(::getpid()));
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()});
        std::vector<SceneEntry> list;
        for (const auto& [name, path] : scenes())
            list.push_back(
                SceneEntry{name, (std::filesystem::path(QT_SOURCE_DIR) / path).string()});
        engine->setBuildList(list, &loader);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// Load scene `index` of the build list now (a failure ends the case).
    void loadScene(int index) {
        std::string err;
        ASSERT_TRUE(engine->loadSceneNow(index, err)) << err;
    }

    std::filesystem::path dir;
    ContentLoader loader;
    std::unique_ptr<Engine> engine;
};

} // namespace qt::test
