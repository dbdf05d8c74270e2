// The game file: the build list of scenes, the studio's pages and optional defaults.
#pragma once

#include "content/json_text.hpp"
#include "platform/engine.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qt {

/// The text of a scene file, read once; `taken` once its load has it (the memory goes with it).
struct SceneText {
    std::string text;
    bool taken = false;
};

struct GameFile {
    std::filesystem::path path;
    std::vector<SceneEntry> scenes; // build order; paths resolved against the game file's folder
    std::map<std::string, std::string> pages;
    std::optional<Vec2> screen;
    std::vector<std::string> qualityLevels;
    std::optional<int> quality;
    /// A scene file given as the content is read once: its text waits here for the first load of
    /// that scene, which takes it. Shared, as copies of the game file go to the engine's host.
    std::shared_ptr<SceneText> sceneText;
};

/// Read a game file. Each scene's name is the top-level "name" its file gives, read without parsing
/// the rest of that file (the file's stem when it gives none or cannot be read now: it fails when
/// loaded instead). Throws LoadError.
GameFile loadGameFile(const std::filesystem::path& path);
GameFile parseGameFile(const Json& j, const std::filesystem::path& path);

/// Does this JSON look like a game file (it has "scenes") rather than a scene file?
bool isGameFile(const Json& j);

/// Read a game file, or a scene file as a one-scene build list, with one read of the file (a
/// scene file is checked here but parsed only when it loads). Throws LoadError.
GameFile loadContent(const std::filesystem::path& path);

} // namespace qt
