// `play --record FILE.script`: the session as a runner script. Before every logic step the
// recorder compares the engine's input with the step before and writes what changed (pointer,
// keys, pointer axes, queued UI events and action calls) with the frames in between; at the end it
// adds expect lines for the scene, the heroine's block and position and the "Save" setting, so
// that `quarterturn test FILE.script` replays the session and checks it ends where it ended.
#pragma once

#include "script.hpp"

#include "platform/engine.hpp"

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace qt::player {

class Recorder {
  public:
    /// `game` is the content the session plays (the #! run line names it relative to `file`).
    Recorder(std::filesystem::path file, std::filesystem::path game);

    /// A (new) engine took over at its first scene: its input starts from nothing. The first
    /// time, the settings it started with are written so that the replay starts from them too.
    void started(Engine& e);
    /// Just before a logic step.
    void beforeStep(Engine& e);
    /// A script command the player runs (a scripted session): those that act outside the input
    /// (settings, loads, restarts) are written as they stand.
    void command(const runner::Command& c);
    /// Write the file. Returns false with `error` set when it cannot be written.
    bool finish(Engine& e, std::string& error);

  private:
    void line(const std::string& text);

    std::filesystem::path file_, game_;
    std::ostringstream body_;
    long long frames_ = 0; // steps since the last line
    bool first_ = true;
    Vec2 pointer_{0, 0};
    bool held_ = false;
    std::set<std::string> keys_;
    std::optional<Vec2> axis_;
};

} // namespace qt::player
