// `quarterturn run`: load a game or a scene, play a script against it, print what happens as JSON
// lines. Exit 0 when every expect held, 1 when one failed, 2 on bad input.
#pragma once

#include "script.hpp"

#include "content/game_file.hpp"
#include "platform/engine.hpp"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace qt::runner {

struct Options {
    std::filesystem::path content;     // GAME.json or SCENE.json
    std::string scene;                 // INDEX or NAME; empty: index 0
    std::optional<std::string> script; // FILE or "-"
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> dataDir;
    Vec2 screen{1280, 720};
    bool screenGiven = false;
    /// Called after each frame with the run's engine, its output printed: a driver that plays
    /// several runs in one process takes its turns here.
    std::function<void(Engine&)> afterFrame;
};

/// The build index a run starts at: `scene` as INDEX or NAME, 0 when empty. Throws LoadError when
/// the list lacks it.
int firstSceneIndex(const GameFile& game, const std::string& scene);

/// Run and return the exit code; output on `out`, messages on `err`.
int run(const Options& options, std::ostream& out, std::ostream& err);

/// Throws LoadError unless `dt` is a frame time a run accepts (a micro-second to an hour).
void checkFrameTime(double dt);

/// Parse "WxH".
std::optional<Vec2> parseScreen(const std::string& s);

} // namespace qt::runner
