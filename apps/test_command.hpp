// `quarterturn test SCRIPT`: run a script against the scene or game it names, as ctest does.
//
// The scene comes from a first line `#! run FILE [runner options]` (FILE relative to the script),
// else `X.scene.json` beside `X.script`, else `game.json` in the script's folder.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace qt::runner {

int testScript(const std::filesystem::path& script, std::ostream& out, std::ostream& err);

} // namespace qt::runner
