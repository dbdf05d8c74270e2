// Checking a whole script against the content before its first frame: every object it names must
// be an object of a scene of the build list, every field path must name an object path or a
// component field, and every call must name a public action with an argument of its kind. A bad
// line is reported (exit 2, file and line) before anything runs, not when it is reached.
#pragma once

#include "script.hpp"

#include "content/game_file.hpp"
#include "platform/type_registry.hpp"

#include <set>
#include <string>

namespace qt::runner {

/// The ids of every object (placed, template, child) of the scenes of `game`'s build list. A scene
/// file that cannot be read adds none: its load reports it. Read only when `script` names an
/// object at all: a script that does not (frames and taps of points) costs its start no scene
/// that it does not load.
std::set<std::string> buildListIds(const GameFile& game, const Script& script);

/// Throws ScriptError for the first line that names an object outside `ids`, an unknown field
/// path or type of `types`, or an action that does not exist or does not take the given argument.
void checkScript(const Script& script, const std::set<std::string>& ids, const TypeRegistry& types);

/// The argument of a call of `action`, converted from its token. Throws RunFault (missing, extra,
/// or not of the action's kind).
ActionArg actionArgument(const ActionInfo& action, const std::string& name, bool hasArg,
                         const std::string& raw);

} // namespace qt::runner
