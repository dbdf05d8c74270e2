// `quarterturn test SCRIPT`: run a script against the scene or game it names, as ctest does.
//
// The scene comes from a first line `#! run FILE [runner options]` (FILE relative to the script),
// else `X.scene.json` beside `X.script`, else `game.json` in the script's folder.
#pragma once

#include "runner.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace qt::runner {

/// What a script asks to be run against: its `#! run` line's file and options, else the scene or
/// game beside it (`options.content` empty when there is neither).
struct RunLine {
    Options options;
    bool checked = true;      // false: the line says --no-check
    bool fromRunLine = false; // the script has a `#! run` line
};

/// Read the run a script's text asks for (`scriptPath` names it and its folder). Throws
/// ScriptError for a bad run line or a bad byte.
RunLine readRunLine(const std::filesystem::path& scriptPath, const std::string& text);

int testScript(const std::filesystem::path& script, std::ostream& out, std::ostream& err);

} // namespace qt::runner
