// The shared scene builder: objects, components and their fields.
#include "content/scene_build.hpp"

#include "platform/closest_names.hpp"

#include <algorithm>

namespace qt::scene {

namespace {
// The types a scene file may place: components that can be made, not records.
std::vector<std::string> componentTypeNames(const TypeRegistry& r) {
    std::vector<std::string> out;
    // Records and types without a create function are left out by the same test component()
    // applies, so a suggested name is one a scene can really place.
    for (const TypeInfo* t : r.types())
        if (!t->isRecord && t->create) out.push_back(t->name);
    return out;
}
} // namespace

void SceneContext::fail(const std::string& expected, const Json& found) {
    // The quiet throw comes before where() because a quiet context records no path segments, so it
    // has no place to name.
    if (quiet_) throw Retry{};
    throw LoadError(where() + ": expected " + expected + ", found " + describeJson(found));
}

void SceneContext::failMessage(const std::string& message) {
    if (quiet_) throw Retry{};
    throw LoadError(where() + ": " + message);
}

std::string SceneContext::where() const {
    std::string p;
    // Segments objects, 3, components, 1 give "/objects/3/components/1"; with no segments the
    // place is "/".
    for (const auto& s : path_) p += "/" + s;
    return file_ + ": " + (p.empty() ? "/" : p);
}

// Stages the object and recurses for its children, while component fields only queue in pending_.
// A throw leaves what was staged so far in the engine, for the caller to discard.
GameObject& SceneBuilder::object(const Json& j, Transform* parent) {
    if (!j.is_object()) ctx_.fail("an object {\"id\", \"name\", \"components\", ...}", j);
    std::string name = "Object";
    // The name is read ahead of the loop because createStaged needs it; the loop then passes over
    // the key.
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
            // The empty test must come before the look at the first character. A leading '@' is
            // what marks a reference in field values.
            if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
                v.get_ref<const std::string&>()[0] == '@')
                ctx_.fail("an id (a non-empty string without '@')", v);
            o.id = v.get<std::string>();
            // The index is handed only the object, so o.id has to be set before the insert.
            if (!ctx_.ids_.insert(&o)) ctx_.failMessage("duplicate id \"" + o.id + "\"");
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
            // Components already on the object count too: one present and three listed reserve
            // room for four.
            o.reserveComponents(o.components().size() + v.size());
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
            ctx_.failMessage(
                "unknown key \"" + k +
                "\" of an object (id, name, tag, layer, active, position, euler, scale, "
                "components, children)" +
                didYouMean(k, {"id", "name", "tag", "layer", "active", "position", "euler", "scale",
                               "components", "children"}));
        }
    }
    return o;
}

void SceneBuilder::component(GameObject& o, const Json& j) {
    if (!j.is_object()) ctx_.fail("a component {\"type\": \"...\", ...}", j);
    // Reading a missing key through a const Json is undefined, so contains() goes first here and
    // again below, where a missing type is reported as null.
    if (!j.contains("type") || !j["type"].is_string()) {
        PathStep s(ctx_, "type");
        ctx_.fail("a component type name", j.contains("type") ? j["type"] : Json());
    }
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = ctx_.types().find(type);
    if (!info || info->isRecord || !info->create) {
        PathStep s(ctx_, "type");
        ctx_.failMessage("unknown component type \"" + type + "\"" +
                         didYouMean(type, componentTypeNames(ctx_.types())));
    }
    std::unique_ptr<Component> c = info->create();
    // The reference is taken before the move empties c; the component itself stays at the same
    // address.
    Component& ref = *c;
    o.attach(std::move(c));
    // Only a pointer to the JSON is kept, so `j` must outlive the entry, until loadFields or
    // loadFieldsNow empties the list. The path is copied because the context's own path changes as
    // building goes on.
    pending_.push_back(PendingComponent{&ref, info, &j, ctx_.segments()});
}

void SceneBuilder::loadFields() {
    for (PendingComponent& p : pending_) {
        // Puts back the path the component was made at, so that a fault in a field names its full
        // place; the same number of pops follows.
        for (const auto& seg : p.path) ctx_.push(seg);
        // "enabled" is set on the component directly, not through its type's field list, hence its
        // place among the keys passed over below.
        if (p.json->contains("enabled")) {
            PathStep s(ctx_, "enabled");
            FieldCodec<bool>::load(p.component->enabled, (*p.json)["enabled"], ctx_);
        }
        ::qt::loadFields(*p.info, p.info->self(p.component), *p.json, ctx_, {"type", "enabled"});
        for (std::size_t i = 0; i < p.path.size(); ++i) ctx_.pop();
    }
    pending_.clear();
}

namespace {
// Does the value hold a reference ("@id") anywhere? Only such values depend on other objects:
// materials come before objects, and every other field reads its own value alone.
bool namesObjects(const Json& v) {
    // "@door" gives true, "door" and "" give false. Lists and objects are searched by value, so
    // ["a", "@door"] is true as a whole; object keys are not looked at.
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        return !s.empty() && s[0] == '@';
    }
    if (v.is_structured())
        for (const Json& e : v)
            if (namesObjects(e)) return true;
    return false;
}
} // namespace

// Works without path steps, which suits the quiet context. The stream reader calls it after each
// top-level object, so that object's JSON can be dropped.
void SceneBuilder::loadFieldsNow(std::vector<LateField>& late) {
    for (PendingComponent& p : pending_) {
        const Json& j = *p.json;
        void* self = p.info->self(p.component);
        if (j.contains("enabled")) FieldCodec<bool>::load(p.component->enabled, j["enabled"], ctx_);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* f = p.info->findField(key);
            // loadField is called per key here, so unknown keys must be caught in this loop.
            if (!f) ctx_.failMessage("unknown field \"" + key + "\"");
            // The target may be an object not read yet, so the whole value waits, even if only one
            // element of a list is a reference.
            if (namesObjects(it.value())) {
                // to_cbor appends, so the buffer is emptied first; clearing keeps its capacity for
                // the next value.
                scratch_.clear();
                Json::to_cbor(it.value(), scratch_);
                // The entry holds raw pointers to the component and its field info, so both must
                // still exist when loadLate runs.
                late.push_back(LateField{self, f, {scratch_.begin(), scratch_.end()}});
            } else
                loadField(*f, self, it.value(), ctx_);
        }
    }
    pending_.clear();
}

void loadLate(const LateField& f, SceneContext& ctx) {
    loadField(*f.field, f.self, Json::from_cbor(f.value), ctx);
}

// Must run before fields that name a material are loaded, since material() looks only in
// materials_.
void loadMaterials(SceneContext& ctx, const Json& j) {
    if (!j.is_object()) ctx.fail("an object of materials {\"Name\": {\"color\": [r, g, b, a]}}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathStep s(ctx, it.key());
        const Json& m = it.value();
        if (!m.is_object()) ctx.fail("a material {\"color\": [r, g, b, a]}", m);
        // A material without "color", such as {"Steel": {}}, stays at all ones.
        Material mat{it.key(), Color(1, 1, 1, 1)};
        for (auto f = m.begin(); f != m.end(); ++f) {
            PathStep fs(ctx, f.key());
            if (f.key() != "color")
                ctx.failMessage("unknown key \"" + f.key() + "\" of a material (color)" +
                                didYouMean(f.key(), {"color"}));
            FieldCodec<Vec4>::load(mat.color, f.value(), ctx);
        }
        ctx.materials_[it.key()] = mat;
    }
}

std::vector<std::string> SceneContext::idsForHint() const {
    std::vector<std::string> out;
    // Copies the views into owned strings, so the hints do not depend on the objects' lifetime.
    for (std::string_view id : knownIds(*this)) out.emplace_back(id);
    return out;
}

// The views point into the objects' id strings and hold only while those objects live with their
// ids unchanged. The result is a snapshot: taken between objects and templates, it lists placed
// objects alone.
std::vector<std::string_view> knownIds(const SceneContext& ctx) {
    std::vector<std::string_view> ids;
    ids.reserve(ctx.ids_.size());
    ctx.ids_.forEach([&](const GameObject* o) { ids.push_back(o->id); });
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace qt::scene
