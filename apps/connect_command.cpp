// The edit is checked before it is written: the new text must load as a scene and give every
// block the connections it had, at the same indices, plus the new ones.
#include "connect_command.hpp"

#include "check_scenes.hpp"
#include "json_spans.hpp"
#include "output_file.hpp"
#include "walk_steps.hpp"

#include "content/game_file.hpp"
#include "content/json_text.hpp"
#include "content/registry.hpp"
#include "content/scene_file.hpp"
#include "navigation/walkable.hpp"
#include "platform/read_file.hpp"

#include <algorithm>
#include <map>
#include <ostream>

namespace qt::connect {

namespace {

// Adds to a scene's text the connections that are missing between blocks one step apart. The text
// is used in two ways: loaded into an engine, it shows what each block has and lacks; scanned into
// spans, it shows where the new entries belong, and object ids join the two views. Each insertion
// is kept as an offset into the original text, so the offsets hold only while insertions run from
// the end towards the start. The edited text is then loaded into a second engine and compared with
// the first result before anything reaches the disk.
struct Edit {
    std::size_t at;
    std::string text;
};

// Each block's targets, by block id, as the engine loaded them.
using Targets = std::map<std::string, std::vector<std::string>>;

// A scene file loaded alone into an engine of its own, before its first frame.
class LoadedScene {
  public:
    // The path says which content to load, but the scene's text comes from the argument, so an
    // edited text can be tried while the file on disk is still the old one. Anything that stops
    // the load is thrown as LoadError, and connect turns that into exit code 2.
    LoadedScene(const std::filesystem::path& file, const std::string& text) {
        GameFile game = loadContent(file);
        if (isGameFile(parseJsonText(text, file.string())))
            throw LoadError(file.string() + ": a game file; connect edits one scene file");
        game.sceneText = std::make_shared<SceneText>(SceneText{text, false});
        EngineConfig cfg;
        cfg.dataDir = data_.path();
        cfg.types = gameTypes();
        engine_ = std::make_unique<Engine>(cfg);
        installGame(*engine_, game, loader_);
        std::string error;
        if (!engine_->loadSceneNow(0, error)) throw LoadError(error);
    }
    Engine& engine() { return *engine_; }

    // Lists keep the order of possiblePaths, so a position in them is a connection's index. Blocks
    // without an id are left out, as nothing could name them in a target.
    Targets targets() const {
        Targets out;
        for (const Walkable* w : engine_->findObjectsOfType<Walkable>(true)) {
            if (w->gameObject().id.empty()) continue;
            auto& list = out[w->gameObject().id];
            for (const WalkPath& p : w->possiblePaths) {
                const Transform* t = p.target.get();
                // A connection without a target keeps its place as an empty string; dropping it
                // would shift the indices of those after it.
                list.push_back(t ? t->gameObject().id : "");
            }
        }
        return out;
    }

  private:
    // Members are destroyed in reverse order, so the engine goes first, then the loader it was
    // installed with, then the folder it was given.
    check::ScratchDir data_;
    ContentLoader loader_;
    std::unique_ptr<Engine> engine_;
};

// The Walkable component of each object with an id, as it sits in the text.
void findBlocks(const runner::JsonSpan& objects,
                std::map<std::string, const runner::JsonSpan*>& out) {
    // Anything but an array holds no objects to search, so it adds nothing. The recursion over
    // children below finds blocks at any depth.
    if (objects.kind != runner::JsonSpan::Kind::Array) return;
    for (const runner::JsonSpan& o : objects.items) {
        const runner::JsonSpan* id = o.member("id");
        if (const runner::JsonSpan* comps = o.member("components"); id && comps)
            for (const runner::JsonSpan& c : comps->items) {
                const runner::JsonSpan* type = c.member("type");
                if (type && type->text == "Walkable") {
                    // The map points into the span tree, which must outlive it. emplace keeps the
                    // first entry if an id comes up again.
                    out.emplace(id->text, &c);
                    break;
                }
            }
        if (const runner::JsonSpan* children = o.member("children")) findBlocks(*children, out);
    }
}

std::string entry(const std::string& id) {
    return "{\"target\": \"@" + id + "\"}";
}

// Append `ids` to the block's possiblePaths, in the spacing its list already has.
Edit appendTo(const std::string& text, const runner::JsonSpan& walkable,
              const std::vector<std::string>& ids) {
    // Handles three cases: no list, an empty list and a list with entries. Nothing is changed
    // here; the offset returned refers to the text as it was read.
    const runner::JsonSpan* list = walkable.member("possiblePaths");
    if (!list) {
        // No list yet: one goes right after the type.
        const runner::JsonSpan* type = walkable.member("type");
        std::string s = ", \"possiblePaths\": [";
        for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? ", " : "") + entry(ids[i]);
        // The text starts with a comma because it continues the component's object: {"type":
        // "Walkable"} becomes {"type": "Walkable", "possiblePaths": [{"target": "@b"}]}.
        return {type->end, s + "]"};
    }
    const auto& items = list->items;
    std::string sep = ", ";
    if (items.size() >= 2) {
        // Whatever stands between the last two entries, comma, line break and indent alike, is
        // reused as it is, so a list with one entry per line stays that way.
        sep = text.substr(items[items.size() - 2].end,
                          items.back().begin - items[items.size() - 2].end);
    } else if (items.size() == 1) {
        // A single entry has no separator to copy, so the space between the bracket and the entry
        // is looked at: if it breaks the line, a comma plus that space is used, otherwise ", "
        // stays.
        const std::string lead = text.substr(list->begin + 1, items[0].begin - list->begin - 1);
        if (lead.find('\n') != std::string::npos) sep = "," + lead;
    }
    std::string s;
    // Only the first entry of an empty list goes without a separator in front; it lands right
    // behind the opening bracket.
    for (std::size_t i = 0; i < ids.size(); ++i)
        s += (items.empty() && i == 0 ? "" : sep) + entry(ids[i]);
    return {items.empty() ? list->begin + 1 : items.back().end, s};
}

} // namespace

int connect(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string file = options.scene.string();
    std::string text;
    if (auto why = readRegularFile(options.scene, text)) {
        err << file << ": " << *why << '\n';
        return 2;
    }
    try {
        LoadedScene scene(options.scene, text);
        // This snapshot serves three times: to see what is missing, to number the new entries and
        // to check the edited text.
        const Targets before = scene.targets();

        // What each block lacks, in scene order.
        std::map<std::string, std::vector<std::string>> add;
        std::vector<std::string> order;
        // Notes `to` as missing from `from` unless it is connected already or noted before, so a
        // pair that comes up twice is added once.
        auto want = [&](const Walkable& from, const Walkable& to) {
            const std::string& a = from.gameObject().id;
            const std::string& b = to.gameObject().id;
            const auto& has = before.at(a);
            auto& more = add[a];
            if (std::find(has.begin(), has.end(), b) != has.end() ||
                std::find(more.begin(), more.end(), b) != more.end())
                return;
            if (more.empty()) order.push_back(a);
            more.push_back(b);
        };
        // Each direction is asked for separately, so a one-way connection gains only its missing
        // half.
        for (const auto& [a, b] : runner::stepPairs(scene.engine())) {
            want(*a, *b);
            want(*b, *a);
        }
        // Goes through the engine's blocks rather than the map, whose order is by id. The test for
        // an empty list matters because `want` makes an entry even for a block that lacks nothing.
        std::vector<std::string> blocks;
        for (const Walkable* w : scene.engine().findObjectsOfType<Walkable>(true))
            if (add.count(w->gameObject().id) && !add[w->gameObject().id].empty())
                blocks.push_back(w->gameObject().id);
        if (blocks.empty()) {
            out << file << ": every block one step apart is connected both ways already\n";
            return 0;
        }

        // inText will hold pointers into this tree, so it has to stay alive until the edits are
        // made.
        const runner::JsonSpan root = runner::scanSpans(text);
        std::map<std::string, const runner::JsonSpan*> inText;
        if (const runner::JsonSpan* objects = root.member("objects")) findBlocks(*objects, inText);
        std::vector<Edit> edits;
        std::size_t count = 0;
        for (const std::string& id : blocks) {
            auto it = inText.find(id);
            // The engine knows the block, but the text has no Walkable under its id, so there is
            // no place to insert. It is skipped with a message, and the other blocks are still
            // edited.
            if (it == inText.end()) {
                err << file << ": @" << id
                    << " has its Walkable from outside the file; left as is\n";
                continue;
            }
            const auto& ids = add[id];
            edits.push_back(appendTo(text, *it->second, ids));
            // New entries are numbered on from the old ones: a block that had 2 connections gets
            // 2, then 3.
            std::size_t index = before.at(id).size();
            for (const std::string& to : ids)
                out << "@" << id << " possiblePaths[" << index++ << "] -> @" << to << '\n';
            count += ids.size();
        }
        // Working from the end keeps the offsets still to come valid: with insertions at 40 and
        // 90, doing 90 first leaves 40 where it was.
        std::sort(edits.begin(), edits.end(),
                  [](const Edit& x, const Edit& y) { return x.at > y.at; });
        std::string edited = text;
        for (const Edit& e : edits) edited.insert(e.at, e.text);

        // The new text must keep what was there and give exactly what was meant.
        LoadedScene check(options.scene, edited);
        Targets after = check.targets();
        // Untouched blocks are compared too, so an insertion that landed in the wrong block is
        // caught. Those skipped above are expected to be unchanged, which is why only ids found in
        // the text get additions.
        for (const auto& [id, has] : before) {
            std::vector<std::string> expected = has;
            if (inText.count(id))
                for (const std::string& to : add[id]) expected.push_back(to);
            if (after[id] != expected)
                throw LoadError(file + ": the edit would change @" + id +
                                "'s connections otherwise than meant; nothing written");
        }

        // A dry run stops only here, after the edited text has been loaded and compared, so it
        // also shows when the edit itself would fail.
        if (options.dryRun) {
            out << file << ": " << count
                << " connections to add (dry run: the file is unchanged)\n";
            return 0;
        }
        std::error_code ec;
        // Read before the file is written and put back afterwards, but only if reading them
        // worked. Failing to put them back does not change the exit code.
        const auto perms = std::filesystem::status(options.scene, ec).permissions();
        runner::OutputFile f(options.scene, {}, "the scene file");
        if (!f.finish(edited)) {
            err << file << ": " << f.error() << '\n';
            return 2;
        }
        if (!ec) std::filesystem::permissions(options.scene, perms, ec);
        out << file << ": " << count << " connections added\n";
        return 0;
    } catch (const LoadError& e) {
        err << e.what() << '\n';
        return 2;
    } catch (const std::runtime_error& e) {
        err << file << ": " << e.what() << '\n';
        return 2;
    }
}

} // namespace qt::connect
