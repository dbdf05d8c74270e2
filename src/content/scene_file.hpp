// Scene files: objects, their components with designer-set values, templates and materials.
//
// Objects and components are staged first (so references can point forward); fields are loaded
// once every object exists, "@id" references resolved by the field's type. A load reads the text
// one top-level object at a time and never holds the whole document. Any fault is one LoadError
// naming the file and the JSON path (/objects/3/components/1/speed), what was expected and what
// was found; nothing of the scene is kept and the running scene stays.
#pragma once

#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "platform/engine.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

/// Build the scene described by `j` (from `file`) into `engine` as build index `index`; a scene
/// without a "name" takes `fallbackName`. Throws LoadError; on a throw the engine's staged objects
/// must be discarded by the caller (Engine::loadSceneNow does).
void buildScene(Engine& engine, const Json& j, const std::string& file, int index,
                const std::string& fallbackName);

/// The engine's scene loader over a game file's build list.
class ContentLoader : public SceneLoader {
  public:
    bool load(Engine& engine, int index, const SceneEntry& entry, std::string& error) override;
    /// Ids of the objects the scene being committed placed, sorted, while its load is announced
    /// (Engine::onSceneLoaded): scripts may name them after they are gone, so a listener keeps
    /// what it needs. Empty once the commit is over.
    const std::vector<std::string_view>& lastIds() const { return lastIds_; }
    /// The text of the scene at `path`, for its next load instead of a read.
    void prime(std::shared_ptr<SceneText> text, std::string path);

  private:
    std::vector<std::string_view> lastIds_;
    std::shared_ptr<SceneText> primed_;
    std::string primedPath_;
};

/// Load a game file into an engine: build list, pages, defaults. Throws LoadError.
void installGame(Engine& engine, const GameFile& game, ContentLoader& loader);

} // namespace qt
