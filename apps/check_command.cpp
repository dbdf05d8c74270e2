// The check command: findings on stdout, a count at the end (plain text only).
#include "check_command.hpp"

#include "check_scenes.hpp"

#include "content/game_file.hpp"

#include <ostream>

namespace qt::check {

int check(const Options& o, std::ostream& out, std::ostream& err) {
    GameFile game;
    try {
        game = loadContent(o.content);
    } catch (const LoadError& e) {
        // The content file itself does not load (malformed, unreadable): one finding, as a
        // scene of the list that does not load would be.
        const Finding f{o.content.string(), 0, "", "", "load-error", Severity::Error, e.what(), ""};
        printFinding(f, o.json, out);
        return 2;
    }
    std::optional<int> scene;
    if (!o.scene.empty()) {
        scene = sceneIndexOf(game, o.scene);
        if (!scene) {
            err << "--scene " << o.scene << ": no such scene in the build list (0 to "
                << int(game.scenes.size()) - 1 << ")\n";
            return 2;
        }
    }
    const std::vector<Finding> found = checkGame(game, scene);
    int errors = 0, warnings = 0;
    for (const Finding& f : found) {
        printFinding(f, o.json, out);
        (f.severity == Severity::Error ? errors : warnings)++;
    }
    if (!o.json) {
        const std::size_t scenes = scene ? 1 : game.scenes.size();
        out << "checked " << scenes << (scenes == 1 ? " scene: " : " scenes: ") << errors
            << (errors == 1 ? " error, " : " errors, ") << warnings
            << (warnings == 1 ? " warning\n" : " warnings\n");
    }
    out.flush();
    return exitCodeOf(found, o.strict);
}

} // namespace qt::check
