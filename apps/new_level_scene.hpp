// The text of a new level's scene file and of its script.
#pragma once

#include <string>

namespace qt::newlevel {

/// A small whole level named `name`: blocks Start and End, the heroine on Start, End's goal
/// loading the next scene of the list.
std::string sceneText(const std::string& name);

/// Its script: `runLine` is the `#! run` path to the game file; `next` the build index the goal
/// loads (-1: none, the level is the list's last).
std::string scriptText(const std::string& name, const std::string& runLine, int next);

} // namespace qt::newlevel
