// Checking content: each scene of a game's build list (or one of them) is loaded into an engine
// of its own, as the game would load it, and every rule runs over what was loaded, before its
// first frame.
#pragma once

#include "check_findings.hpp"

#include "content/game_file.hpp"

#include <iosfwd>
#include <optional>

namespace qt::check {

/// A settings folder of its own for an engine that runs no frame (a check, an edit), removed
/// afterwards: nothing is written, but the store looks at its folder when it opens.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The game's sounds folder: sounds/ beside the game file, or beside the game a scene file
/// belongs to; empty when there is none.
std::filesystem::path soundsOf(const std::filesystem::path& file);

/// The findings of every scene of `game` (only build index `scene` when given), in build order.
/// A scene that does not load is one finding ("load-error") with the load's message.
std::vector<Finding> checkGame(const GameFile& game, std::optional<int> scene = std::nullopt);

/// The findings of the scene running in `e`, as loaded (the live reload's check).
std::vector<Finding> checkRunning(const Engine& e);
/// A finding as one line of text, without its line end.
std::string findingLine(const Finding& f);

/// The build index that `scene` names (INDEX or NAME; empty: 0), or none when the list lacks it.
std::optional<int> sceneIndexOf(const GameFile& game, const std::string& scene);

/// What `test`, `solve` and `play --watch` do first: check the scene at build index
/// `scene` and print each finding to `err`. Returns false when one is an error (the caller
/// stops with exit 2).
bool checkBeforeRun(const GameFile& game, int scene, std::ostream& err);

} // namespace qt::check
