// `play --record FILE.script`: the session as a runner script. Before every logic step the
// recorder compares the engine's input with the step before and writes what changed (pointer,
// keys, pointer axes, queued UI events and action calls) with the frames in between; at the end it
// adds expect lines for the scene, the heroine's block and position and the "Save" setting, so
// that `quarterturn test FILE.script` replays the session and checks it ends where it ended.
// The file is in place from the start and written as the session goes (at least once a second),
// so a player that is killed leaves a script that replays up to its last second.
#pragma once

#include "output_file.hpp"
#include "script.hpp"

#include "platform/engine.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qt::player {

class Recorder {
  public:
    /// `game` is the content the session plays (the #! run line names it relative to `file`);
    /// `inputs` every file the session reads, which `file` must not be. Makes the file at once
    /// (its first line written); throws LoadError when it cannot be made.
    Recorder(std::filesystem::path file, std::filesystem::path game,
             const std::vector<std::filesystem::path>& inputs);

    /// A (new) engine took over at its first scene: its input starts from nothing. The first
    /// time, the settings it started with are written so that the replay starts from them too.
    void started(Engine& e);
    /// Just before a logic step.
    void beforeStep(Engine& e);
    /// A script command the player runs (a scripted session): those that act outside the input
    /// (settings, loads, restarts) are written as they stand.
    void command(const runner::Command& c);
    /// Write the closing expects and close the file. Returns false with `error` set when the file
    /// could not be written (then or at any write before).
    bool finish(Engine& e, std::string& error);

  private:
    void line(const std::string& text);
    /// Write what is held (the frames so far included) when a second has passed since the last
    /// write, or now with `now`.
    void writeOut(bool now);

    runner::OutputFile file_;
    std::string pending_; // lines not yet written
    std::chrono::steady_clock::time_point lastWrite_;
    std::string failure_;  // the first write that failed
    long long frames_ = 0; // steps since the last line
    bool first_ = true;
    Vec2 pointer_{0, 0};
    bool held_ = false;
    std::set<std::string> keys_;
    std::optional<Vec2> axis_;
};

} // namespace qt::player
