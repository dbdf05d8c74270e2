// The solver's pulse: what the long search does every frame and while it waits for a forked try.
// A SIGINT or SIGTERM asks the search to stop (it unwinds, so its temporary folder and unfinished
// output are removed, then the process ends by that signal); the search's own ticker prints its
// progress and keeps its time budget. A forked copy only stops, it prints nothing.
#pragma once

#include <functional>
#include <stdexcept>

namespace qt::solve {

/// The search was asked to stop by a signal.
struct Interrupted : std::runtime_error {
    explicit Interrupted(int s) : std::runtime_error("interrupted"), signal(s) {}
    int signal;
};

/// SIGINT and SIGTERM ask the search to stop while one of these lives; the old handlers come
/// back after.
class StopOnSignal {
  public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
};

/// Called by the search's own process at every pulse (not by forked copies).
void setTicker(std::function<void()> ticker);
/// In a forked copy: the ticker is the original's.
void inForkedCopy();
/// Throws Interrupted once a signal asked to stop; else runs the ticker.
void pulse();

} // namespace qt::solve
