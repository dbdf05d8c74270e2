// Every file is edited as text (the build list gets one entry, the scenes' build indices one more
// where they point at or past the new level) and checked by loading before anything is written;
// the new files are written first and the game file last, so a failure on the way leaves the
// game as it was.
#include "new_level_command.hpp"

#include "json_spans.hpp"
#include "new_level_scene.hpp"
#include "output_file.hpp"

#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "platform/read_file.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <ostream>

namespace qt::newlevel {

namespace {

struct Edit {
    std::size_t at, length;
    std::string text;
};

std::string applied(std::string text, std::vector<Edit> edits) {
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : edits) text.replace(e.at, e.length, e.text);
    return text;
}

bool safeName(const std::string& n) {
    return !n.empty() && n.size() <= 64 && std::all_of(n.begin(), n.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
}

// A build index the scene names: a whole number in the value's text.
void shift(const std::string& text, const runner::JsonSpan* v, int from, std::vector<Edit>& out) {
    if (!v || v->kind != runner::JsonSpan::Kind::Other) return;
    const std::string s = text.substr(v->begin, v->end - v->begin);
    int n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || p != s.data() + s.size() || n < from) return;
    out.push_back({v->begin, v->end - v->begin, std::to_string(n + 1)});
}

// The build indices a scene holds: gotoMain.sceneNumber, SceneSwap.scenenum and sceneReal, and
// the argument of every binding or animation event that calls gotoMain.sceneToGo.
void findIndices(const std::string& text, const runner::JsonSpan& v, int from,
                 std::vector<Edit>& out) {
    if (v.kind == runner::JsonSpan::Kind::Object) {
        const runner::JsonSpan* type = v.member("type");
        if (type && type->text == "gotoMain") shift(text, v.member("sceneNumber"), from, out);
        if (type && type->text == "SceneSwap") {
            shift(text, v.member("scenenum"), from, out);
            shift(text, v.member("sceneReal"), from, out);
        }
        const runner::JsonSpan* action = v.member("action");
        if (action && (action->text == "sceneToGo" || action->text == "gotoMain.sceneToGo"))
            shift(text, v.member("arg"), from, out);
        for (const auto& [k, m] : v.members) findIndices(text, m, from, out);
    } else if (v.kind == runner::JsonSpan::Kind::Array) {
        for (const runner::JsonSpan& i : v.items) findIndices(text, i, from, out);
    }
}

std::string jsonString(const std::string& s) {
    return Json(s).dump();
}

} // namespace

int newLevel(const Options& o, std::ostream& out, std::ostream& err) {
    const std::string gameFile = o.game.string();
    // The name becomes a file name: letters, digits, '_' and '-' only, so it cannot reach
    // outside the scenes' folder.
    if (!safeName(o.name)) {
        err << "new-level: the name \"" << o.name
            << "\" must be 1 to 64 letters, digits, '_' or '-' (it names the scene's file)\n";
        return 2;
    }
    try {
        std::string gameText;
        if (auto why = readRegularFile(o.game, gameText)) throw LoadError(gameFile + ": " + *why);
        const Json gameJson = parseJsonText(gameText, gameFile);
        if (!isGameFile(gameJson))
            throw LoadError(gameFile + ": not a game file (it has no \"scenes\" list)");
        const GameFile game = parseGameFile(gameJson, o.game);
        for (const SceneEntry& s : game.scenes)
            if (s.name == o.name)
                throw LoadError(gameFile + ": the build list has a scene \"" + o.name +
                                "\" already");

        // Where it goes: after --after, else at the end.
        int after = int(game.scenes.size()) - 1;
        if (!o.after.empty()) {
            after = -1;
            for (std::size_t i = 0; i < game.scenes.size(); ++i)
                if (game.scenes[i].name == o.after || std::to_string(i) == o.after) after = int(i);
            if (after < 0)
                throw LoadError("--after " + o.after + ": no such scene in " + gameFile +
                                "'s build list");
        }
        const int index = after + 1;
        const bool last = index == int(game.scenes.size());

        // Its files go beside the scene it follows (or the list's last).
        const std::filesystem::path near =
            game.scenes.empty()
                ? o.game.parent_path() / "scenes"
                : std::filesystem::path(game.scenes[std::size_t(std::max(after, 0))].path)
                      .parent_path();
        const std::filesystem::path scenePath = near / (o.name + ".scene.json");
        const std::filesystem::path scriptPath = near / (o.name + ".script");
        std::error_code ec;
        for (const auto& p : {scenePath, scriptPath})
            if (std::filesystem::exists(p, ec))
                throw LoadError(p.string() +
                                ": is there already; new-level writes no file over one");

        // The build list's new entry, in the list's own spacing.
        const runner::JsonSpan gameSpans = runner::scanSpans(gameText);
        const runner::JsonSpan* list = gameSpans.member("scenes");
        const std::string entry =
            jsonString(std::filesystem::absolute(scenePath)
                           .lexically_relative(std::filesystem::absolute(o.game).parent_path())
                           .generic_string());
        std::vector<Edit> gameEdits;
        const auto& items = list->items;
        if (items.empty()) {
            gameEdits.push_back({list->begin + 1, 0, entry});
        } else {
            const std::string sep =
                items.size() >= 2 ? gameText.substr(items[0].end, items[1].begin - items[0].end)
                                  : ", ";
            if (after < 0)
                gameEdits.push_back({items[0].begin, 0, entry + sep});
            else
                gameEdits.push_back({items[std::size_t(after)].end, 0, sep + entry});
        }
        const std::string newGameText = applied(gameText, gameEdits);

        // The scenes' build indices at or past the new level's, one more.
        struct SceneEdit {
            std::filesystem::path path;
            std::string text;
            std::size_t changes;
        };
        std::vector<SceneEdit> sceneEdits;
        if (!last)
            for (const SceneEntry& s : game.scenes) {
                std::string text;
                if (auto why = readRegularFile(s.path, text)) throw LoadError(s.path + ": " + *why);
                (void)parseJsonText(text, s.path);
                std::vector<Edit> edits;
                findIndices(text, runner::scanSpans(text), index, edits);
                if (edits.empty()) continue;
                std::string edited = applied(text, edits);
                (void)parseJsonText(edited, s.path);
                sceneEdits.push_back({s.path, std::move(edited), edits.size()});
            }
        (void)parseGameFile(parseJsonText(newGameText, gameFile), o.game);

        const std::string runLine =
            std::filesystem::absolute(o.game)
                .lexically_relative(std::filesystem::absolute(scriptPath).parent_path())
                .generic_string();
        const std::string scene = sceneText(o.name);
        const std::string script = scriptText(o.name, runLine, last ? -1 : index + 1);

        // Every file is written beside its target first; only when all are whole do they take
        // their names, the game file last.
        struct Pending {
            std::unique_ptr<runner::OutputFile> file;
            std::optional<std::filesystem::perms> mode; // an edited file keeps its own
        };
        std::vector<Pending> pending;
        auto stage = [&](const std::filesystem::path& p, const std::string& text, bool edited) {
            Pending w;
            if (edited) {
                std::error_code e2;
                const auto perms = std::filesystem::status(p, e2).permissions();
                if (!e2) w.mode = perms;
            }
            w.file = std::make_unique<runner::OutputFile>(p, std::vector<std::filesystem::path>{},
                                                          "the file");
            if (!w.file->write(text)) throw LoadError(p.string() + ": " + w.file->error());
            pending.push_back(std::move(w));
        };
        stage(scenePath, scene, false);
        stage(scriptPath, script, false);
        for (const SceneEdit& s : sceneEdits) stage(s.path, s.text, true);
        stage(o.game, newGameText, true);
        for (Pending& w : pending) {
            if (!w.file->place())
                throw LoadError(w.file->target().string() + ": " + w.file->error());
            std::error_code e2;
            if (w.mode) std::filesystem::permissions(w.file->target(), *w.mode, e2);
        }

        out << scenePath.string() << ": new level \"" << o.name << "\" at build index " << index
            << '\n'
            << scriptPath.string() << ": its script (`quarterturn test` plays it)\n";
        for (const SceneEdit& s : sceneEdits)
            out << s.path.string() << ": " << s.changes << " build "
                << (s.changes == 1 ? "index" : "indices") << " moved up by one\n";
        out << gameFile << ": \"" << o.name << "\" listed after "
            << (after < 0 ? std::string("nothing")
                          : "\"" + game.scenes[std::size_t(after)].name + "\"")
            << '\n';
        return 0;
    } catch (const LoadError& e) {
        err << e.what() << '\n';
        return 2;
    } catch (const std::runtime_error& e) {
        err << gameFile << ": " << e.what() << '\n';
        return 2;
    }
}

} // namespace qt::newlevel
