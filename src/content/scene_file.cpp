// Scene file loading: read one top-level object at a time, or from the whole document when that
// reader meets a fault (the document's build names it).
#include "content/scene_file.hpp"

#include "content/scene_build.hpp"
#include "content/scene_stream.hpp"
#include "platform/read_file.hpp"

namespace qt {

namespace {

// The build from a whole document, with a message for every fault.
scene::StagedScene stageDocument(Engine& engine, const Json& j, const std::string& file,
                                 const std::string& fallbackName, bool wantIds) {
    scene::SceneContext ctx(file, false, engine.types());
    if (!j.is_object()) ctx.fail("a scene object {\"name\", \"objects\", ...}", j);
    scene::StagedScene out;
    if (j.contains("name")) {
        PathStep s(ctx, "name");
        FieldCodec<std::string>::load(out.name, j["name"], ctx);
    }
    // "$schema" names the schema an editor checks the file against; the game has no use for it.
    rejectUnknownKeys(j, ctx, {"$schema", "name", "materials", "objects", "templates"}, "a scene");
    if (j.contains("$schema")) {
        PathStep s(ctx, "$schema");
        if (!j["$schema"].is_string()) ctx.fail("a string (the schema's address)", j["$schema"]);
    }
    if (j.contains("materials")) {
        PathStep s(ctx, "materials");
        scene::loadMaterials(ctx, j["materials"]);
    }
    scene::SceneBuilder builder(engine, ctx);
    auto place = [&](const char* list, std::vector<GameObject*>& into) {
        if (!j.contains(list)) return;
        PathStep s(ctx, list);
        const Json& arr = j[list];
        if (!arr.is_array()) ctx.fail("a list of objects", arr);
        for (std::size_t i = 0; i < arr.size(); ++i) {
            PathStep si(ctx, std::to_string(i));
            into.push_back(&builder.object(arr[i], nullptr));
        }
    };
    place("objects", out.roots);
    // Every id known by now is a placed object's.
    if (wantIds) out.placedIds = scene::knownIds(ctx);
    place("templates", out.templates);
    builder.loadFields();
    if (out.name.empty()) out.name = fallbackName;
    out.materials = std::move(ctx.materials_);
    return out;
}

void commit(Engine& engine, int index, scene::StagedScene& s) {
    engine.commitScene(s.name, index, std::move(s.roots), std::move(s.templates),
                       std::move(s.materials));
}

} // namespace

void buildScene(Engine& engine, const Json& j, const std::string& file, int index,
                const std::string& fallbackName) {
    scene::StagedScene s = stageDocument(engine, j, file, fallbackName, false);
    commit(engine, index, s);
}

bool ContentLoader::load(Engine& engine, int index, const SceneEntry& entry, std::string& error) {
    try {
        std::string text;
        if (primed_ && !primed_->taken && entry.path == primedPath_) {
            text = std::move(primed_->text);
            primed_->text = std::string();
            primed_->taken = true;
        } else if (auto why = readRegularFile(entry.path, text)) {
            throw LoadError(entry.path + ": " + *why);
        }
        primed_.reset();
        scene::StagedScene staged;
        if (!scene::streamScene(engine, text, entry.path, entry.name, true, staged)) {
            const Json doc = parseJsonText(text, entry.path);
            std::string().swap(text);
            staged = stageDocument(engine, doc, entry.path, entry.name, true);
        }
        // The text goes before the scene commits: its hooks run in a process that holds the
        // level alone.
        std::string().swap(text);
        lastIds_ = std::move(staged.placedIds);
        commit(engine, index, staged);
        std::vector<std::string_view>().swap(lastIds_);
        return true;
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

void ContentLoader::prime(std::shared_ptr<SceneText> text, std::string path) {
    primed_ = std::move(text);
    primedPath_ = std::move(path);
}

void installGame(Engine& engine, const GameFile& game, ContentLoader& loader) {
    if (game.sceneText && !game.scenes.empty())
        loader.prime(game.sceneText, game.scenes.front().path);
    engine.setBuildList(game.scenes, &loader);
    engine.app().pages = game.pages;
    if (game.screen) engine.setScreenSize(*game.screen);
    if (!game.qualityLevels.empty()) engine.app().qualityNames = game.qualityLevels;
    if (game.quality) engine.app().setQualityLevel(*game.quality);
}

} // namespace qt
