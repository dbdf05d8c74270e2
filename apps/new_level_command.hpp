// `quarterturn new-level NAME [--after SCENE] GAME.json`: a starting level (camera, manager, two
// blocks, the heroine and her tap marker, a save point, a goal that ends the level, the pause
// button and menu, the title) and the script that plays it, put in the game's build list after
// SCENE (or at its end). The build indices that scenes name (the menu's chapter buttons,
// gotoMain, SceneSwap) follow the list, so every chapter button still opens its chapter.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace qt::newlevel {

struct Options {
    std::string name;           // the scene's name and file stem
    std::string after;          // the scene (NAME or INDEX) it follows; "" for the list's end
    std::filesystem::path game; // GAME.json
};

/// Returns the exit code: 0, or 2 on bad input (said on `err`; no file written).
int newLevel(const Options& options, std::ostream& out, std::ostream& err);

} // namespace qt::newlevel
