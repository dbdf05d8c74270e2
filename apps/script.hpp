// The runner's script language: one command a line, '#' comments. Parsing checks every line up
// front (unknown command, bad number, malformed value) so a bad script fails before it runs.
#pragma once

#include "platform/reflect_json.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qt::runner {

/// The longest run one command may ask for: beyond it a count is a typo, not a test.
constexpr long long kMaxFrames = 1'000'000'000;
constexpr double kMaxSeconds = 10'000'000;

/// A fault of the script itself: the runner exits 2 with "FILE:LINE: message".
class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
};

/// Where a pointer command aims: an object's screen point, or pixels.
struct Target {
    std::string id; // without '@'; empty when `point` is used
    Vec2 point{0, 0};
};

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Approx };

struct Subject {
    enum class Kind {
        Object,
        Setting,
        SceneIndex,
        SceneName,
        TimeScale,
        AppQuit,
        AppOpened,
        MixerVolume,
        Quality,
        Log,
        NoLog,    // no line equal to `path` since the last look at the log
        LogCount, // how many lines equal to `path` since the last look at the log
        Frame     // frame count, time step and time scale (inspect only)
    } kind;
    std::string id;   // Object: "id" or "id#N" as written, without '@'
    std::string path; // Object (may be empty for inspect), Setting key, Log text
};

struct Command {
    enum class Kind {
        Frames,
        Seconds,
        Press,
        Move,
        Release,
        Tap,
        Axis,
        AxisOff,
        KeyDown,
        KeyUp,
        Key,
        Click,
        Hover,
        Unhover,
        Call,
        Setting,
        Load,
        Inspect,
        Expect,
        Set,
        Restart,
        Turn, // turn @Pivot DEGREES: a drag about the pivot, as a player's
        Slide // slide @Handle AMOUNT: a drag of a slider handle, as a player's
    } kind;
    int line = 0;
    std::string text; // the line as written, trimmed
    long long count = 0;
    double seconds = 0;
    Target target;
    Vec2 axes{0, 0};
    std::string name; // key name, setting key, load name, call TYPE.ACTION
    std::string arg;  // call argument token (raw)
    bool hasArg = false;
    int intValue = 0; // setting value, load index
    bool byIndex = false;
    Subject subject; // expect, inspect; set: the object and TYPE.FIELD
    Op op = Op::Eq;
    Json value; // expect: the value compared with; set: the value written
    double tolerance = 1e-4;
    float amount = 0; // turn: degrees; slide: world units
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

/// An object as a script names it: "id" is the first live object carrying that id, "id#N" the Nth
/// in creation order (from 1).
struct ObjectRef {
    std::string id;
    std::size_t nth = 1;
};
/// Split "id" or "id#N" (without '@'); false for an empty id or an N that is not a whole number
/// from 1.
bool parseObjectRef(const std::string& text, ObjectRef& out);

/// Parse a script's text. Throws ScriptError.
Script parseScript(const std::string& text, const std::string& file);
/// Read and parse the script file `name` ("-": standard input). Throws LoadError for a file that
/// cannot be read (or is a folder, a FIFO, a device), ScriptError for a bad line.
Script readScriptFile(const std::string& name);
/// Split a line into tokens: whitespace separates, "quoted strings" and [bracketed values] stay
/// whole.
std::vector<std::string> tokenize(const std::string& line, const std::string& file, int lineNo);

} // namespace qt::runner
