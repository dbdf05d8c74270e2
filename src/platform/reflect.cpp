// Reflection tables: field codecs for the basic kinds, events, records and the type registry.
#include "platform/reflect.hpp"

#include "platform/closest_names.hpp"
#include "platform/engine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qt {

Json floatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, f); // shortest form that reads back as f
    *res.ptr = '\0';
#else
    // No floating-point to_chars in the web build's C++ library: the fewest significant digits
    // that read back as f, correctly rounded, is the same number.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
#endif
    const double d = std::strtod(buf, nullptr);
    // Whole numbers print without a fraction, as scene files write them (and -0 as 0).
    if (d == std::floor(d) && std::fabs(d) < 1e15) return Json(static_cast<std::int64_t>(d));
    return Json(d);
}

std::string sourceFileName(const char* file) {
    // Build folders differ from one checkout to the next; the part from the source folder on
    // does not, so the type reference reads the same everywhere.
    const std::string_view f(file);
    for (std::string_view root : {"src/", "apps/", "tests/"}) {
        std::size_t at = f.rfind(std::string("/") + std::string(root));
        if (at != std::string_view::npos) return std::string(f.substr(at + 1));
        if (f.substr(0, root.size()) == root) return std::string(f);
    }
    return std::string(f);
}

void FieldCodec<int>::load(int& v, const Json& j, LoadContext& c) {
    if (j.is_number_integer()) {
        const auto x = j.get<std::int64_t>();
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max()) {
            v = int(x);
            return;
        }
    } else if (j.is_number_unsigned()) {
        const auto x = j.get<std::uint64_t>();
        if (x <= std::uint64_t(std::numeric_limits<int>::max())) {
            v = int(x);
            return;
        }
    }
    c.fail("a 32-bit integer", j);
}

void FieldCodec<float>::load(float& v, const Json& j, LoadContext& c) {
    if (!j.is_number()) c.fail("a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        c.fail("a finite 32-bit float", j);
    v = float(d);
}

void loadFloats(float* out, int n, const Json& j, LoadContext& c, const char* expected) {
    if (!j.is_array() || int(j.size()) != n) c.fail(expected, j);
    for (int i = 0; i < n; ++i) {
        PathStep step(c, std::to_string(i));
        FieldCodec<float>::load(out[i], j[std::size_t(i)], c);
    }
}

Json objectJson(const GameObject* o) {
    if (!o) return nullptr;
    if (!o->id.empty()) return "@" + o->id;
    return o->path();
}

int argAsInt(const ActionArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return int(*f);
    if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
    return 0;
}

float argAsFloat(const ActionArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return float(*i);
    if (auto* s = std::get_if<std::string>(&a)) return std::strtof(s->c_str(), nullptr);
    return 0.0f;
}

std::string argAsString(const ActionArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return floatJson(*f).dump();
    return "";
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ActionInfo* TypeInfo::findAction(std::string_view n) const {
    for (const auto& a : actions)
        if (a.name == n) return &a;
    return nullptr;
}

const PropertyInfo* TypeInfo::findProperty(std::string_view n) const {
    for (const auto& p : properties)
        if (p.name == n) return &p;
    return nullptr;
}

Json TypeInfo::dump(const void* self) const {
    Json j = Json::object();
    for (const auto& f : fields) j[f.name] = f.dump(self);
    for (const auto& p : properties) j[p.name] = p.get(self);
    return j;
}

bool TypeInfo::locate(const void* self, const void* addr, std::string& path) const {
    for (const auto& f : fields) {
        std::string sub;
        if (f.locate && f.locate(self, addr, sub)) {
            path = f.name + sub;
            return true;
        }
    }
    return false;
}

void loadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        PathStep step(c, key);
        const FieldInfo* f = info.findField(key);
        if (!f) {
            std::string known;
            std::vector<std::string> names;
            for (const auto& fi : info.fields) {
                known += (known.empty() ? "" : ", ") + fi.name;
                names.push_back(fi.name);
            }
            c.failMessage("unknown field \"" + key + "\" of " + info.name +
                          (known.empty() ? " (it has no fields)" : " (fields: " + known + ")") +
                          didYouMean(key, names));
        }
        f->load(self, it.value(), c);
    }
}

// ---- Events -------------------------------------------------------------------------------------

std::pair<Component*, const ActionInfo*> findAction(GameObject& target, std::string_view action) {
    std::string_view type, name = action;
    if (auto dot = action.find('.'); dot != std::string_view::npos) {
        type = action.substr(0, dot);
        name = action.substr(dot + 1);
    }
    for (const auto& c : target.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || (!type.empty() && info->name != type)) continue;
        if (const ActionInfo* a = info->findAction(name)) return {c.get(), a};
    }
    return {nullptr, nullptr};
}

void Event::invoke(Engine& engine, const ActionArg& value) const {
    for (const EventBinding& b : bindings) {
        GameObject* t = b.target.get();
        if (!t) {
            engine.log().write("event binding " + b.action + ": its target is gone");
            continue;
        }
        auto [c, a] = findAction(*t, b.action);
        if (!c) {
            engine.log().write("event binding: " + t->name + " has no action " + b.action);
            continue;
        }
        const bool fixed = !std::holds_alternative<std::monostate>(b.arg);
        engine.invokeAction(*c, *a, fixed ? b.arg : value);
    }
}

void rejectUnknownKeys(const Json& j, LoadContext& c,
                       std::initializer_list<std::string_view> allowed, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        std::string list;
        std::vector<std::string> names;
        for (auto a : allowed) {
            list += (list.empty() ? "" : ", ") + std::string(a);
            names.emplace_back(a);
        }
        PathStep s(c, it.key());
        c.failMessage("unknown key \"" + it.key() + "\" of " + what + " (" + list + ")" +
                      didYouMean(it.key(), names));
    }
}

void FieldCodec<Event>::load(Event& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("an event: a list of {\"target\": \"@id\", \"action\": \"Name\"}", j);
    Event out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        PathStep step(c, std::to_string(i));
        const Json& b = j[i];
        if (!b.is_object()) c.fail("a binding {\"target\": \"@id\", \"action\": \"Name\"}", b);
        EventBinding eb;
        rejectUnknownKeys(b, c, {"target", "action", "arg"}, "an event binding");
        {
            PathStep k(c, "target");
            if (!b.contains("target")) c.failMessage("an event binding needs a \"target\"");
            FieldCodec<Ref<GameObject>>::load(eb.target, b["target"], c);
            if (!eb.target) c.fail("a reference \"@id\"", b["target"]);
        }
        PathStep k(c, "action");
        if (!b.contains("action") || !b["action"].is_string())
            c.fail("an action name", b.contains("action") ? b["action"] : Json());
        eb.action = b["action"].get<std::string>();
        auto [comp, a] = findAction(*eb.target, eb.action);
        if (!comp)
            c.failMessage("no component of " + b["target"].get<std::string>() +
                          " has an action \"" + eb.action + "\"");
        if (b.contains("arg")) {
            const Json& arg = b["arg"];
            switch (a->arg) {
            case ArgKind::None:
                c.failMessage("action \"" + eb.action + "\" takes no argument");
                break;
            case ArgKind::Int: {
                int x = 0;
                FieldCodec<int>::load(x, arg, c);
                eb.arg = x;
                break;
            }
            case ArgKind::Float: {
                float x = 0;
                FieldCodec<float>::load(x, arg, c);
                eb.arg = x;
                break;
            }
            case ArgKind::String: {
                std::string x;
                FieldCodec<std::string>::load(x, arg, c);
                eb.arg = x;
                break;
            }
            }
        }
        out.bindings.push_back(std::move(eb));
    }
    v = std::move(out);
}

Json FieldCodec<Event>::dump(const Event& v) {
    Json a = Json::array();
    for (const auto& b : v.bindings) {
        Json e = Json::object();
        e["target"] = FieldCodec<Ref<GameObject>>::dump(b.target);
        e["action"] = b.action;
        if (auto* i = std::get_if<int>(&b.arg)) e["arg"] = *i;
        if (auto* f = std::get_if<float>(&b.arg)) e["arg"] = floatJson(*f);
        if (auto* s = std::get_if<std::string>(&b.arg)) e["arg"] = *s;
        a.push_back(e);
    }
    return a;
}

// ---- Registry -----------------------------------------------------------------------------------

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::addInfo(const TypeInfo& info) {
    for (const TypeInfo* t : types_)
        if (t->name == info.name) return;
    types_.push_back(&info);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const TypeInfo* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const TypeInfo* t : types_) out.push_back(t->name);
    return out;
}

} // namespace qt
