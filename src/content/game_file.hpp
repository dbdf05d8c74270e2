// The game file: the build list of scenes, the studio's pages and optional defaults.
#pragma once

#include "content/json_text.hpp"
#include "platform/engine.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qt {

struct GameFile {
    std::filesystem::path path;
    std::vector<SceneEntry> scenes; // build order; paths resolved against the game file's folder
    std::map<std::string, std::string> pages;
    std::optional<Vec2> screen;
    std::vector<std::string> qualityLevels;
    std::optional<int> quality;
};

/// Read a game file. Each scene's name is the "name" its file gives (the file's stem when the file
/// cannot be read now: it fails when loaded instead). Throws LoadError.
GameFile loadGameFile(const std::filesystem::path& path);
GameFile parseGameFile(const Json& j, const std::filesystem::path& path);

/// Does this JSON look like a game file (it has "scenes") rather than a scene file?
bool isGameFile(const Json& j);

/// Read a game file, or a scene file as a one-scene build list, with one read of the file.
/// Throws LoadError.
GameFile loadContent(const std::filesystem::path& path);

} // namespace qt
