// A fixture for live reload: a level file in a folder of its own, loaded as the only scene of an
// engine's build list and followed by the player's watcher; a case writes the file anew and polls.
#pragma once

#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "player/watcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace qt::test {

class WatchedLevelTest : public ::testing::Test {
  protected:
    /// The scene's name in the build list; its file is NAME.scene.json, in a folder of its own.
    virtual std::string sceneName() const = 0;
    /// The level written and loaded at set-up.
    virtual std::string firstLevel() const = 0;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("qt-watched-" + sceneName() + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = dir / (sceneName() + ".scene.json");
        write(firstLevel());
        engine = std::make_unique<Engine>(EngineConfig{{1280, 720}, dir / "data", 0, gameTypes()});
        engine->setBuildList({SceneEntry{sceneName(), file.string()}}, &loader);
        std::string err;
        ASSERT_TRUE(engine->loadSceneNow(0, err)) << err;
        watcher.follow(*engine);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// Write the level with a new modification time (file times may be coarse); `size`: made
    /// that long (sparse, past the text).
    void write(const std::string& text, std::uintmax_t size = 0) {
        std::ofstream(file) << text;
        if (size) std::filesystem::resize_file(file, size);
        static int tick = 0;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(++tick));
    }
    /// Two looks a poll interval apart: the change is seen, then taken once it has settled.
    bool pollTwice() {
        now += 1;
        watcher.poll(*engine, now);
        now += 1;
        return watcher.poll(*engine, now);
    }
    /// Write `text` and let the watcher take it: whether it reloaded.
    bool reloadWith(const std::string& text) {
        write(text);
        return pollTwice();
    }

    std::filesystem::path dir, file;
    ContentLoader loader;
    std::unique_ptr<Engine> engine;
    player::Watcher watcher;
    double now = 0;
};

} // namespace qt::test
