// Running a script against a host: the commands of the runner's language, their JSON-lines output
// and the expects' verdict. The host (the headless runner, the windowed player) owns the engine and
// says how frames are stepped and how the app restarts; everything else is here, once.
#pragma once

#include "recent_lines.hpp"
#include "script.hpp"

#include "content/scene_file.hpp"
#include "platform/engine.hpp"

#include <functional>
#include <iosfwd>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace qt::runner {

/// Game seconds as printed: rounded to the microsecond so that sums of float steps read cleanly.
Json printedSeconds(double t);

/// The output of one run: scene lines, log lines, inspect and expect lines, every one stamped with
/// the frame and the game time.
class Output {
  public:
    explicit Output(std::ostream& out) : out_(out) {}
    /// Follow a (new) engine: its loads print scene lines; `onLoad` runs after each for the host.
    void attach(Engine& engine, const ContentLoader& loader, std::function<void()> onLoad = {});
    void printLogs();
    void emit(const Json& j);
    /// The stream refused a line (a full disk, a closed pipe): a run should stop and say so.
    bool failed() const { return !out_.good(); }
    /// Hand what is buffered to the stream now; false when the stream refused it.
    bool flush() { return bool(out_.flush()); }
    Json stamp() const;

    /// Ids that objects of this run's scenes had (scripts may name them after they are gone).
    std::set<std::string> knownIds;
    /// Log lines since the last `expect log` (the most recent ones; older ones are counted).
    RecentLines logSinceExpect;

  private:
    std::ostream& out_;
    Engine* engine_ = nullptr;
};

/// The output stream failed: the run ends with exit 2.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a script drives.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual Engine& engine() = 0;
    /// Seconds per frame (what `seconds S` divides by).
    virtual double frameTime() const = 0;
    /// Step (and draw) `n` frames, printing the log after each.
    virtual void frames(long long n) = 0;
    /// A fresh engine on the same data folder, at the first scene: an app restart.
    virtual void restart() = 0;
    /// A command the host handles itself (the player's F1 overlay key); true when handled.
    virtual bool hostCommand(const Command&) { return false; }
};

/// A fault met while running a line (an object that is gone, an argument of the wrong kind).
struct RunFault {
    std::string message;
};

/// Run every command. Returns 0, or 1 when an expect failed. Throws ScriptError naming the line.
int runScript(const Script& script, ScriptHost& host, Output& out);

} // namespace qt::runner
