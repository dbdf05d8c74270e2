// `play --watch`: the running level's scene file is watched; when it changes on disk the level
// reloads in place (the settings stay, and so do the camera, the heroine's block and the pivots'
// turns), and when the new file has a content error the message is kept for the screen and the
// console while the previous level goes on running until the file is fixed. Plain polling of the
// file's time and size: an editor that saves in several writes is read once the file has stopped
// changing.
#pragma once

#include "platform/engine.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace qt::player {

class Watcher {
  public:
    /// Seconds of real time between two looks at the file.
    static constexpr double kPollInterval = 0.25;

    /// The scene now running is the one to watch (call after every load).
    void follow(const Engine& e);
    /// Look at the file (at most every kPollInterval of `now`, in seconds); reload when it changed
    /// and has stayed unchanged since the last look. Returns true when a reload was tried.
    bool poll(Engine& e, double now);
    /// Reload the running level now. On a content error the level stays and error() says why.
    bool reload(Engine& e);

    /// The content error of the last reload ("" after a good one), or the first error that the
    /// check of the level now running found in it (the level runs on).
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    std::optional<Stamp> stamp() const;
    /// Log what a check finds in the level now running ("check: FILE:LINE: ...").
    void reportFindings(Engine& e);

    std::filesystem::path file_;
    std::optional<Stamp> loaded_;  // the file as last loaded (or tried)
    std::optional<Stamp> pending_; // a change seen at the last look, waiting to settle
    double lastPoll_ = -1e9;
    std::string error_;
    bool checkDue_ = false; // a level newly followed is checked at the next look
};

} // namespace qt::player
