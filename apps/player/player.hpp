// `quarterturn play`: the desktop player. An SDL2 window with OpenGL rendering of the running
// scene, mouse/touch and keys as the engine's input, sound through SDL2, settings in the data
// folder; `--script` drives it with the runner's script language and `--screenshot` writes the
// last frame as a PNG (so that it can be checked under Xvfb).
#pragma once

#include "platform/math.hpp"

#include <filesystem>
#include <string>

namespace qt::player {

struct Options {
    std::filesystem::path game; // GAME.json or SCENE.json
    std::string scene;          // build INDEX or NAME to start at ("" for the first)
    std::string script;         // runner script FILE ("" for interactive play)
    std::string screenshot;     // FILE.png written from the last frame ("" for none)
    std::string dataDir;        // settings folder ("" for the default data folder)
    std::string record;         // write the session as a runner script FILE ("" for none)
    bool watch = false;         // reload the running level when its file changes
    bool frameTimes = false;    // print the last second's mean frame times when play ends
    qt::Vec2 screen{1280, 720}; // window size in pixels
};

/// Open the window and play. Returns the exit code: 0, 1 when a script's expect failed, 2 on bad
/// input (content, script, or no display).
int play(const Options& options);

} // namespace qt::player
