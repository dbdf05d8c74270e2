// Scene file loading in two passes over staged objects.
#include "content/scene_file.hpp"

#include "content/registry.hpp"

#include <map>
#include <unordered_map>

namespace qt {

namespace {

class SceneContext final : public LoadContext {
  public:
    explicit SceneContext(std::string file) : file_(std::move(file)) {}

    GameObject* resolveId(std::string_view id) override {
        auto it = ids_.find(std::string(id));
        return it == ids_.end() ? nullptr : it->second;
    }
    const Material* material(std::string_view name) const override {
        auto it = materials_.find(std::string(name));
        return it == materials_.end() ? nullptr : &it->second;
    }
    [[noreturn]] void fail(const std::string& expected, const Json& found) override {
        throw LoadError(where() + ": expected " + expected + ", found " + describeJson(found));
    }
    [[noreturn]] void failMessage(const std::string& message) override {
        throw LoadError(where() + ": " + message);
    }
    void push(std::string segment) override { path_.push_back(std::move(segment)); }
    void pop() override { path_.pop_back(); }
    const std::vector<std::string>& segments() const { return path_; }

    std::string pointer() const {
        std::string p;
        for (const auto& s : path_) p += "/" + s;
        return p.empty() ? "/" : p;
    }
    std::string where() const { return file_ + ": " + pointer(); }

    std::unordered_map<std::string, GameObject*> ids_;
    std::map<std::string, Material> materials_;

  private:
    std::string file_;
    std::vector<std::string> path_;
};

struct PendingComponent {
    Component* component;
    const TypeInfo* info;
    const Json* json;
    std::vector<std::string> path;
};

class SceneBuilder {
  public:
    SceneBuilder(Engine& e, SceneContext& c) : engine_(e), ctx_(c) {}

    GameObject& object(const Json& j, Transform* parent) {
        if (!j.is_object()) ctx_.fail("an object {\"id\", \"name\", \"components\", ...}", j);
        std::string name = "Object";
        if (j.contains("name")) {
            PathStep s(ctx_, "name");
            FieldCodec<std::string>::load(name, j["name"], ctx_);
        }
        GameObject& o = engine_.createStaged(name, parent);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            PathStep s(ctx_, k);
            if (k == "name") {
            } else if (k == "id") {
                if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
                    v.get_ref<const std::string&>()[0] == '@')
                    ctx_.fail("an id (a non-empty string without '@')", v);
                o.id = v.get<std::string>();
                if (!ctx_.ids_.emplace(o.id, &o).second)
                    ctx_.failMessage("duplicate id \"" + o.id + "\"");
            } else if (k == "tag") {
                FieldCodec<std::string>::load(o.tag, v, ctx_);
            } else if (k == "layer") {
                FieldCodec<int>::load(o.layer, v, ctx_);
                if (o.layer < 0 || o.layer > 31) ctx_.fail("a layer from 0 to 31", v);
            } else if (k == "active") {
                bool a = true;
                FieldCodec<bool>::load(a, v, ctx_);
                o.setActive(a);
            } else if (k == "position") {
                Vec3 p;
                FieldCodec<Vec3>::load(p, v, ctx_);
                o.transform().setLocalPosition(p);
            } else if (k == "euler") {
                Vec3 e;
                FieldCodec<Vec3>::load(e, v, ctx_);
                o.transform().setLocalRotation(eulerToQuat(e));
            } else if (k == "scale") {
                Vec3 sc;
                FieldCodec<Vec3>::load(sc, v, ctx_);
                o.transform().setLocalScale(sc);
            } else if (k == "components") {
                if (!v.is_array()) ctx_.fail("a list of components", v);
                for (std::size_t i = 0; i < v.size(); ++i) {
                    PathStep ci(ctx_, std::to_string(i));
                    component(o, v[i]);
                }
            } else if (k == "children") {
                if (!v.is_array()) ctx_.fail("a list of objects", v);
                for (std::size_t i = 0; i < v.size(); ++i) {
                    PathStep ci(ctx_, std::to_string(i));
                    object(v[i], &o.transform());
                }
            } else {
                ctx_.failMessage("unknown key \"" + k +
                                 "\" of an object (id, name, tag, layer, active, position, euler, "
                                 "scale, components, children)");
            }
        }
        return o;
    }

    void component(GameObject& o, const Json& j) {
        if (!j.is_object()) ctx_.fail("a component {\"type\": \"...\", ...}", j);
        if (!j.contains("type") || !j["type"].is_string()) {
            PathStep s(ctx_, "type");
            ctx_.fail("a component type name", j.contains("type") ? j["type"] : Json());
        }
        const std::string type = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::global().find(type);
        if (!info || info->isRecord || !info->create) {
            PathStep s(ctx_, "type");
            ctx_.failMessage("unknown component type \"" + type + "\"");
        }
        std::unique_ptr<Component> c = info->create();
        Component& ref = *c;
        o.attach(std::move(c));
        pending_.push_back(PendingComponent{&ref, info, &j, ctx_.segments()});
    }

    void loadFields() {
        for (PendingComponent& p : pending_) {
            for (const auto& seg : p.path) ctx_.push(seg);
            if (p.json->contains("enabled")) {
                PathStep s(ctx_, "enabled");
                FieldCodec<bool>::load(p.component->enabled, (*p.json)["enabled"], ctx_);
            }
            ::qt::loadFields(*p.info, p.info->self(p.component), *p.json, ctx_,
                             {"type", "enabled"});
            for (std::size_t i = 0; i < p.path.size(); ++i) ctx_.pop();
        }
    }

  private:
    Engine& engine_;
    SceneContext& ctx_;
    std::vector<PendingComponent> pending_;
};

void loadMaterials(SceneContext& ctx, const Json& j) {
    if (!j.is_object()) ctx.fail("an object of materials {\"Name\": {\"color\": [r, g, b, a]}}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathStep s(ctx, it.key());
        const Json& m = it.value();
        if (!m.is_object()) ctx.fail("a material {\"color\": [r, g, b, a]}", m);
        Material mat{it.key(), Color(1, 1, 1, 1)};
        for (auto f = m.begin(); f != m.end(); ++f) {
            PathStep fs(ctx, f.key());
            if (f.key() != "color")
                ctx.failMessage("unknown key \"" + f.key() + "\" of a material (color)");
            FieldCodec<Vec4>::load(mat.color, f.value(), ctx);
        }
        ctx.materials_[it.key()] = mat;
    }
}

// The scene build; `placedIds` (when given) takes the ids of the placed objects, templates aside,
// just before the scene commits, so that the load announcement already sees them.
void build(Engine& engine, const Json& j, const std::string& file, int index,
           const std::string& fallbackName, std::set<std::string>* placedIds) {
    registerAllTypes();
    SceneContext ctx(file);
    if (!j.is_object()) ctx.fail("a scene object {\"name\", \"objects\", ...}", j);
    std::string name;
    if (j.contains("name")) {
        PathStep s(ctx, "name");
        FieldCodec<std::string>::load(name, j["name"], ctx);
    }
    rejectUnknownKeys(j, ctx, {"name", "materials", "objects", "templates"}, "a scene");
    if (j.contains("materials")) {
        PathStep s(ctx, "materials");
        loadMaterials(ctx, j["materials"]);
    }
    SceneBuilder builder(engine, ctx);
    std::vector<GameObject*> roots, templates;
    auto place = [&](const char* list, std::vector<GameObject*>& out) {
        if (!j.contains(list)) return;
        PathStep s(ctx, list);
        const Json& arr = j[list];
        if (!arr.is_array()) ctx.fail("a list of objects", arr);
        for (std::size_t i = 0; i < arr.size(); ++i) {
            PathStep si(ctx, std::to_string(i));
            out.push_back(&builder.object(arr[i], nullptr));
        }
    };
    place("objects", roots);
    // Every id known by now is a placed object's.
    std::set<std::string> placed;
    if (placedIds)
        for (const auto& entry : ctx.ids_) placed.insert(entry.first);
    place("templates", templates);
    builder.loadFields();
    if (name.empty()) name = fallbackName;
    if (placedIds) *placedIds = std::move(placed);
    engine.commitScene(name, index, std::move(roots), std::move(templates), ctx.materials_);
}

} // namespace

void buildScene(Engine& engine, const Json& j, const std::string& file, int index,
                const std::string& fallbackName) {
    build(engine, j, file, index, fallbackName, nullptr);
}

bool ContentLoader::load(Engine& engine, int index, const SceneEntry& entry, std::string& error) {
    try {
        // The document lives only for the build: a level does not keep its parsed text.
        Json doc;
        if (primed_ && entry.path == primedPath_ && !primed_->is_null())
            doc = std::move(*primed_);
        else
            doc = readJsonFile(entry.path);
        primed_.reset();
        build(engine, doc, entry.path, index, entry.name, &lastIds_);
        return true;
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
}

void ContentLoader::prime(std::shared_ptr<Json> doc, std::string path) {
    primed_ = std::move(doc);
    primedPath_ = std::move(path);
}

void installGame(Engine& engine, const GameFile& game, ContentLoader& loader) {
    registerAllTypes();
    if (game.parsedScene && !game.scenes.empty())
        loader.prime(game.parsedScene, game.scenes.front().path);
    engine.setBuildList(game.scenes, &loader);
    engine.app().pages = game.pages;
    if (game.screen) engine.setScreenSize(*game.screen);
    if (!game.qualityLevels.empty()) engine.app().qualityNames = game.qualityLevels;
    if (game.quality) engine.app().setQualityLevel(*game.quality);
}

} // namespace qt
