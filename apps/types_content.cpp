// Materials are read from each scene file's top-level "materials" map alone: nothing is built.
#include "types_content.hpp"

#include "check_rules.hpp"
#include "check_scenes.hpp"

#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "platform/read_file.hpp"

#include <algorithm>
#include <map>

namespace qt::types {

// Gathers materials in a map keyed by name, so a name used in several scenes becomes one entry and
// the result comes out sorted.
ContentNames contentNames(const std::filesystem::path& game) {
    const GameFile g = loadContent(game);
    ContentNames out;
    out.soundsDir = check::soundsOf(g.path);
    if (!out.soundsDir.empty()) out.clips = check::clipNames(out.soundsDir);
    out.sceneCount = g.scenes.size();
    std::map<std::string, MaterialUse> byName;
    for (const SceneEntry& s : g.scenes) {
        // A game that carries its scene text in memory is read from there; otherwise each scene's
        // file is read, and a failure ends the listing.
        std::string text;
        if (g.sceneText)
            text = g.sceneText->text;
        else if (auto why = readRegularFile(s.path, text))
            throw LoadError(s.path + ": " + *why);
        const Json j = parseJsonText(text, s.path);
        // A scene without a materials map is passed over but still counts in sceneCount.
        if (!j.is_object() || !j.contains("materials") || !j["materials"].is_object()) continue;
        for (auto it = j["materials"].begin(); it != j["materials"].end(); ++it) {
            MaterialUse& m = byName[it.key()];
            m.name = it.key();
            const Json& c = it.value().is_object() ? it.value().value("color", Json()) : Json();
            // The first scene that defines a name settles its colour, so this test must come
            // before the scene is added below. A part that is not a number keeps its default of 1:
            // [0, "x", 0, 1] gives (0, 1, 0, 1).
            if (c.is_array() && c.size() == 4 && m.scenes.empty())
                for (int i = 0; i < 4; ++i)
                    if (c[std::size_t(i)].is_number()) m.color[i] = c[std::size_t(i)].get<float>();
            m.scenes.push_back(s.name);
        }
    }
    for (auto& [name, m] : byName) out.materials.push_back(std::move(m));
    return out;
}

} // namespace qt::types
