// Loading each scene for the rules.
#include "check_scenes.hpp"

#include "check_rules.hpp"

#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "platform/read_file.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace qt::check {

namespace {

// Loads scenes into engines of their own, runs the three rule families on them and gathers the
// findings. checkGame goes through the wanted scenes and checkBeforeRun builds on it, while
// checkRunning applies the same rules to an engine that already has its scene loaded. Both ways
// need the scene's text beside the engine, since the text is what turns an object into a line
// number.
void runRules(const Engine& engine, const std::filesystem::path& sounds,
              std::vector<std::string> buildList, Findings& out) {
    SceneSetup setup;
    setup.soundsDir = sounds;
    setup.buildList = std::move(buildList);
    checkNames(engine, setup, out);
    checkWalkGraph(engine, out);
    checkHeroine(engine, out);
}

void checkScene(const GameFile& game, const TypeRegistry& types, int index,
                const std::filesystem::path& data, std::vector<Finding>& all) {
    const SceneEntry& entry = game.scenes[std::size_t(index)];
    std::string text;
    // Text already held in memory is used while it is still there; once taken, the file is read
    // again from its path.
    if (game.sceneText && !game.sceneText->taken)
        text = game.sceneText->text;
    else
        (void)readRegularFile(entry.path, text); // a file that cannot be read fails its load
    // Declared before the findings, which keep a reference to it and must not outlive it.
    const SceneLines lines(entry.path, text);
    Findings out(lines);
    EngineConfig cfg;
    cfg.dataDir = data;
    cfg.types = types;
    Engine engine(cfg);
    ContentLoader loader;
    // The game's own text of a scene file stays for the run that follows: this load takes a copy.
    GameFile own = game;
    // Copying the GameFile copies only the shared pointer, so a fresh SceneText is made here;
    // otherwise this load and the caller would share one text and one taken flag.
    own.sceneText = text.empty() ? nullptr : std::make_shared<SceneText>(SceneText{text, false});
    if (!game.sceneText) own.sceneText = nullptr;
    installGame(engine, own, loader);
    std::string error;
    // After a failed load there are no objects to judge, so the error is the scene's only finding
    // and the rules are not run.
    if (!engine.loadSceneNow(index, error)) {
        out.addFile(Severity::Error, "load-error", error, "");
    } else {
        // A scene file checked alone has no build list to hold its loads against.
        std::vector<std::string> buildList;
        if (!game.sceneText)
            for (const SceneEntry& s : game.scenes) buildList.push_back(s.name);
        runRules(engine, soundsOf(game.path), buildList, out);
    }
    for (Finding& f : out.all()) all.push_back(std::move(f));
}

} // namespace

ScratchDir::ScratchDir() {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    // mkdtemp writes the final name over the X's, so the template must be a modifiable string. If
    // it fails, path_ stays empty and the destructor removes nothing.
    std::string tmpl =
        ((ec ? std::filesystem::path("/tmp") : base) / "quarterturn-check-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::filesystem::path soundsOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto dir = file.parent_path();
    // A sounds folder beside the file wins. Otherwise, for game/scenes/a.scene.json, game/sounds
    // is taken, but only if game/game.json exists, so an unrelated parent folder is not picked up.
    if (std::filesystem::is_directory(dir / "sounds", ec)) return dir / "sounds";
    const auto up = dir.parent_path();
    if (std::filesystem::exists(up / "game.json", ec) &&
        std::filesystem::is_directory(up / "sounds", ec))
        return up / "sounds";
    return {};
}

std::vector<Finding> checkGame(const GameFile& game, std::optional<int> scene) {
    const TypeRegistry types = gameTypes();
    ScratchDir data;
    std::vector<Finding> all;
    // Each scene gets a new engine, so nothing carries over in memory; only the scratch folder is
    // shared. An index outside the list matches no scene and gives no findings.
    for (int i = 0; i < int(game.scenes.size()); ++i)
        if (!scene || *scene == i) checkScene(game, types, i, data.path(), all);
    return all;
}

std::vector<Finding> checkRunning(const Engine& e) {
    const int index = e.activeSceneIndex();
    if (index < 0 || index >= int(e.buildList().size())) return {};
    const std::string& file = e.buildList()[std::size_t(index)].path;
    std::string text;
    (void)readRegularFile(file, text);
    const SceneLines lines(file, text);
    Findings out(lines);
    std::vector<std::string> buildList;
    // A list of one is treated as a scene file running alone, so its scene indices are not
    // checked.
    if (e.buildList().size() > 1)
        for (const SceneEntry& s : e.buildList()) buildList.push_back(s.name);
    runRules(e, soundsOf(file), buildList, out);
    return std::move(out.all());
}

std::string findingLine(const Finding& f) {
    std::ostringstream s;
    printFinding(f, false, s);
    std::string line = s.str();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

std::optional<int> sceneIndexOf(const GameFile& game, const std::string& scene) {
    if (scene.empty()) return game.scenes.empty() ? std::nullopt : std::optional<int>(0);
    int index = -1;
    // All digits means an index, so a scene named "12" cannot be chosen by name. "007" gives 7,
    // and a number too large for int gives no scene.
    if (scene.find_first_not_of("0123456789") == std::string::npos) {
        if (std::from_chars(scene.data(), scene.data() + scene.size(), index).ec != std::errc())
            return std::nullopt;
    } else {
        for (std::size_t i = 0; i < game.scenes.size(); ++i)
            if (game.scenes[i].name == scene) index = int(i);
    }
    if (index < 0 || index >= int(game.scenes.size())) return std::nullopt;
    return index;
}

bool checkBeforeRun(const GameFile& game, int scene, std::ostream& err) {
    if (scene < 0 || scene >= int(game.scenes.size())) return true; // the run reports it
    const std::vector<Finding> found = checkGame(game, scene);
    bool error = false;
    for (const Finding& f : found) {
        // A scene that does not load is the run's own message to give.
        if (f.code == "load-error") continue;
        printFinding(f, false, err);
        // Warnings are printed but do not hold back the run; one error is enough to return false.
        error = error || f.severity == Severity::Error;
    }
    return !error;
}

} // namespace qt::check
