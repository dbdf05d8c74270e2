// The names a game's scene files use that are no type's: meshes (the engine's), sound clips (the
// game's sounds folder) and materials (each scene's own map).
#pragma once

#include "platform/math.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace qt::types {

struct MaterialUse {
    std::string name;
    Color color{1, 1, 1, 1};
    std::vector<std::string> scenes; // the scenes that define it, in build order
};

struct ContentNames {
    std::vector<std::string> clips;
    std::filesystem::path soundsDir;    // empty when the game has none
    std::vector<MaterialUse> materials; // by name
    std::size_t sceneCount = 0;
};

/// Read the build list of `game` (a game or a scene file) and each scene's materials. Throws
/// LoadError when the game file or a scene's text does not parse.
ContentNames contentNames(const std::filesystem::path& game);

} // namespace qt::types
