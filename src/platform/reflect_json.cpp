// The reflection tables' JSON codec: each kind of value read from and written to JSON.
#include "platform/reflect_json.hpp"

#include "platform/closest_names.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace qt {

// Turns C++ values into JSON and back, steered by the ValueKind of the value. loadValue and
// dumpValue switch on the shape and call themselves again through lists and records, which reach
// their fields through loadFields and dumpObject. Loading shares one LoadContext, which resolves
// ids and takes the faults; the loaders count on its fail and failMessage not returning, as the
// lines after a check use what it checked. Lists, records and events are built aside and moved in
// at the end.
Json floatJson(float f) {
    // JSON has no infinity or NaN, so these become null.
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, f); // shortest form that reads back as f
    *res.ptr = '\0';
#else
    // No floating-point to_chars in the web build's C++ library: the fewest significant digits
    // that read back as f, correctly rounded, is the same number.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits are enough to tell any two floats apart, so the loop ends with
        // an exact match; 0.1f already matches at one digit.
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
#endif
    // Going through the text keeps the short form: 0.1f widened directly to double would print as
    // 0.10000000149011612, while "0.1" parsed as a double prints as 0.1.
    const double d = std::strtod(buf, nullptr);
    // Whole numbers print without a fraction, as scene files write them (and -0 as 0).
    if (d == std::floor(d) && std::fabs(d) < 1e15) return Json(static_cast<std::int64_t>(d));
    return Json(d);
}

std::string argAsString(const ActionArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return floatJson(*f).dump();
    return "";
}

// loadRef takes only the "@id" form back; the path of an object without an id is there for people
// to read.
Json objectJson(const GameObject* o) {
    if (!o) return nullptr;
    if (!o->id.empty()) return "@" + o->id;
    return o->path();
}

namespace {

// A number written with a fraction, even 3.0, is no integer to the JSON library and fails. So does
// 2147483648, one past the largest int.
void loadInt(int& v, const Json& j, LoadContext& c) {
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

void loadFloat(float& v, const Json& j, LoadContext& c) {
    if (!j.is_number()) c.fail("a number", j);
    const double d = j.get<double>();
    // The range is tested while the value is still a double, because 1e39 would not fit the cast
    // below. Integers are accepted too, so 3 loads as 3.0f.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        c.fail("a finite 32-bit float", j);
    v = float(d);
}

void loadString(std::string& v, const Json& j, LoadContext& c) {
    if (!j.is_string()) c.fail("a string", j);
    v = j.get<std::string>();
}

// The id is resolved at once, not later, so the target object, and the component the reference
// asks for, must exist before this value is loaded.
void loadRef(const ValueKind& k, void* v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        k.refReset(v);
        return;
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a leading
    // "@".
    if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0)
        c.fail("a reference \"@id\" to " + k.refType + " or null", j);
    const std::string& s = j.get_ref<const std::string&>();
    GameObject* o = c.resolveId(std::string_view(s).substr(1));
    if (!o)
        c.failMessage("dangling reference " + s + ": no object has id \"" + s.substr(1) + "\"" +
                      didYouMean(s.substr(1), c.idsForHint(), "@", ""));
    // The object exists but may lack the component; refAssign then returns false and leaves the
    // reference as it was.
    if (!k.refAssign(v, *o))
        c.failMessage("reference " + s + ": the object has no " + k.refType + " component");
}

// A staged list or record, freed unless committed.
struct Staged {
    const ValueKind& kind;
    void* value;
    ~Staged() {
        // Runs when a fault in an element or field leaves the loader early, so the half-filled
        // value is freed.
        if (value) kind.discard(value);
    }
    void commitTo(void* dst) {
        kind.commit(dst, value);
        // The kind's commit has already freed the staged value; without this the destructor would
        // free it again.
        value = nullptr;
    }
};

void loadList(const ValueKind& k, void* v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("a list of " + k.element->name, j);
    // The staged list has its final size from the start, so elements are filled in place. The new
    // list replaces the old one and nothing is appended: an empty array empties the list.
    Staged out{k, k.stage(j.size())};
    for (std::size_t i = 0; i < j.size(); ++i) {
        PathStep step(c, std::to_string(i));
        loadValue(*k.element, k.atMutable(out.value, i), j[i], c);
    }
    out.commitTo(v);
}

void loadRecord(const ValueKind& k, void* v, const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail("a " + k.name + " record (a JSON object)", j);
    // Fields that the JSON leaves out get the record's defaults, not the values `v` held before.
    // The count passed to stage means nothing for a record.
    Staged fresh{k, k.stage(1)};
    loadFields(k.record(), fresh.value, j, c);
    fresh.commitTo(v);
}

void loadEvent(Event& v, const Json& j, LoadContext& c) {
    if (!j.is_array()) c.fail("an event: a list of {\"target\": \"@id\", \"action\": \"Name\"}", j);
    Event out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        PathStep step(c, std::to_string(i));
        const Json& b = j[i];
        if (!b.is_object()) c.fail("a binding {\"target\": \"@id\", \"action\": \"Name\"}", b);
        EventBinding eb;
        // A misspelt "args" would otherwise go unnoticed and the binding would pass the event's
        // value instead.
        rejectUnknownKeys(b, c, {"target", "action", "arg"}, "an event binding");
        {
            PathStep k(c, "target");
            if (!b.contains("target")) c.failMessage("an event binding needs a \"target\"");
            FieldCodec<Ref<GameObject>>::load(eb.target, b["target"], c);
            // loadRef accepts null as an empty reference, but a binding has to have a target.
            if (!eb.target) c.fail("a reference \"@id\"", b["target"]);
        }
        PathStep k(c, "action");
        // Presence is tested first, since indexing a const JSON object with a missing key is not
        // allowed.
        if (!b.contains("action") || !b["action"].is_string())
            c.fail("an action name", b.contains("action") ? b["action"] : Json());
        eb.action = b["action"].get<std::string>();
        // The same look-up as at invoke time, done here so that a wrong name fails on loading. The
        // target's components must therefore be in place already.
        auto [comp, a] = findAction(*eb.target, eb.action);
        if (!comp)
            c.failMessage("no component of " + b["target"].get<std::string>() +
                          " has an action \"" + eb.action + "\"");
        if (b.contains("arg")) {
            const Json& arg = b["arg"];
            // The action's declared kind decides the stored type, not the JSON: 3 for a float
            // action is kept as 3.0f. Without "arg" the argument stays empty and the event's value
            // is passed on.
            switch (a->arg) {
            case ArgKind::None:
                c.failMessage("action \"" + eb.action + "\" takes no argument");
                break;
            case ArgKind::Int: {
                int x = 0;
                loadInt(x, arg, c);
                eb.arg = x;
                break;
            }
            case ArgKind::Float: {
                float x = 0;
                loadFloat(x, arg, c);
                eb.arg = x;
                break;
            }
            case ArgKind::String: {
                std::string x;
                loadString(x, arg, c);
                eb.arg = x;
                break;
            }
            }
        }
        out.bindings.push_back(std::move(eb));
    }
    v = std::move(out);
}

Json dumpEvent(const Event& v) {
    Json a = Json::array();
    for (const auto& b : v.bindings) {
        Json e = Json::object();
        e["target"] = objectJson(b.target.get());
        e["action"] = b.action;
        // The argument holds one type at a time, so at most one of these tests succeeds. An empty
        // argument writes no "arg", which loadEvent reads back as empty.
        if (auto* i = std::get_if<int>(&b.arg)) e["arg"] = *i;
        if (auto* f = std::get_if<float>(&b.arg)) e["arg"] = floatJson(*f);
        if (auto* s = std::get_if<std::string>(&b.arg)) e["arg"] = *s;
        a.push_back(e);
    }
    return a;
}

Json floatsJson(const float* f, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(floatJson(f[i]));
    return a;
}

} // namespace

// `out` must point to `n` floats in a row; loadValue passes the address of a vector's x and relies
// on the other members following it. The length has to match exactly.
void loadFloats(float* out, int n, const Json& j, LoadContext& c, const char* expected) {
    if (!j.is_array() || int(j.size()) != n) c.fail(expected, j);
    for (int i = 0; i < n; ++i) {
        PathStep step(c, std::to_string(i));
        loadFloat(out[i], j[std::size_t(i)], c);
    }
}

// `v` must point to the very C++ type that `k` was made for, as the casts check nothing. A new
// shape needs a case here and in dumpValue.
void loadValue(const ValueKind& k, void* v, const Json& j, LoadContext& c) {
    switch (k.shape) {
    case ValueShape::Bool:
        if (!j.is_boolean()) c.fail("a bool", j);
        *static_cast<bool*>(v) = j.get<bool>();
        return;
    case ValueShape::Int:
        return loadInt(*static_cast<int*>(v), j, c);
    case ValueShape::Float:
        return loadFloat(*static_cast<float*>(v), j, c);
    case ValueShape::String:
        return loadString(*static_cast<std::string*>(v), j, c);
    case ValueShape::Vec2:
        return loadFloats(&static_cast<Vec2*>(v)->x, 2, j, c, "a vector [x, y]");
    case ValueShape::Vec3:
        return loadFloats(&static_cast<Vec3*>(v)->x, 3, j, c, "a vector [x, y, z]");
    case ValueShape::Vec4:
        return loadFloats(&static_cast<Vec4*>(v)->x, 4, j, c, "a colour [r, g, b, a]");
    case ValueShape::Quat: {
        // JSON puts w last while the constructor takes it first, so [0, 0, 0, 1] becomes Quat(1,
        // 0, 0, 0), the identity.
        float f[4];
        loadFloats(f, 4, j, c, "a quaternion [x, y, z, w]");
        *static_cast<Quat*>(v) = Quat(f[3], f[0], f[1], f[2]);
        return;
    }
    case ValueShape::Event:
        return loadEvent(*static_cast<Event*>(v), j, c);
    case ValueShape::Ref:
        return loadRef(k, v, j, c);
    case ValueShape::List:
        return loadList(k, v, j, c);
    case ValueShape::Record:
        return loadRecord(k, v, j, c);
    case ValueShape::Custom:
        // A custom kind must set both load and dump, as neither is tested before the call.
        return k.load(v, &j, c);
    }
}

Json dumpValue(const ValueKind& k, const void* v) {
    switch (k.shape) {
    case ValueShape::Bool:
        return *static_cast<const bool*>(v);
    case ValueShape::Int:
        return *static_cast<const int*>(v);
    case ValueShape::Float:
        return floatJson(*static_cast<const float*>(v));
    case ValueShape::String:
        return *static_cast<const std::string*>(v);
    case ValueShape::Vec2:
        return floatsJson(&static_cast<const Vec2*>(v)->x, 2);
    case ValueShape::Vec3:
        return floatsJson(&static_cast<const Vec3*>(v)->x, 3);
    case ValueShape::Vec4:
        return floatsJson(&static_cast<const Vec4*>(v)->x, 4);
    case ValueShape::Quat: {
        const Quat& q = *static_cast<const Quat*>(v);
        return Json::array({floatJson(q.x), floatJson(q.y), floatJson(q.z), floatJson(q.w)});
    }
    case ValueShape::Event:
        return dumpEvent(*static_cast<const Event*>(v));
    case ValueShape::Ref:
        // A reference to a component is written as the object that owns it; loadRef finds the
        // component again by its type.
        return objectJson(k.refObject(v));
    case ValueShape::List: {
        Json a = Json::array();
        const std::size_t n = k.size(v);
        for (std::size_t i = 0; i < n; ++i) a.push_back(dumpValue(*k.element, k.at(v, i)));
        return a;
    }
    case ValueShape::Record:
        return dumpObject(k.record(), v);
    case ValueShape::Custom: {
        Json j;
        k.dump(v, &j);
        return j;
    }
    }
    return nullptr;
}

void loadField(const FieldInfo& f, void* self, const Json& j, LoadContext& c) {
    loadValue(*f.kind, f.value(self), j, c);
    // Told only after the new value is in place, so the type refreshes what it caches from that
    // value. A failed load never gets here.
    if (f.written) f.written(self);
}

Json dumpField(const FieldInfo& f, const void* self) {
    return dumpValue(*f.kind, f.valueIn(self));
}

Json readProperty(const PropertyInfo& p, const void* self) {
    Json out;
    // The value lives only during the callback, so it is turned into JSON inside it.
    p.read(self, [&](const void* v) { out = dumpValue(*p.kind, v); });
    return out;
}

Json dumpObject(const TypeInfo& info, const void* self) {
    Json j = Json::object();
    for (const auto& f : info.fields) j[f.name] = dumpField(f, self);
    // Properties come after fields, so a property with the same name as a field replaces it in the
    // result.
    for (const auto& p : info.properties) j[p.name] = readProperty(p, self);
    return j;
}

// Properties are left out, and a type that cannot be made alone gives an empty object.
Json defaultsOf(const TypeInfo& info) {
    Json j = Json::object();
    if (info.withFresh)
        info.withFresh([&](const void* fresh) {
            for (const FieldInfo& f : info.fields) j[f.name] = dumpField(f, fresh);
        });
    return j;
}

// Goes through the keys of the JSON, not the fields of the type, so a field that is not mentioned
// keeps its value. `j` must be an object. Keys in `skip` are left to the caller.
void loadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        // Entered before the look-up, so that a fault about an unknown field carries its key in
        // the path too.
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
        loadField(*f, self, it.value(), c);
    }
}

// Stops at the first key that is not allowed. Required keys are not checked here; loadEvent does
// that itself.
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

// The shape stays at its default, Custom, so loadValue and dumpValue come to these two functions.
// Both copy the JSON as it is, null included, and no form of it is refused.
const ValueKind& KindOf<Json>::kind() {
    static const ValueKind k = [] {
        ValueKind v;
        v.name = "JSON";
        v.load = [](void* value, const void* j, LoadContext&) {
            *static_cast<Json*>(value) = *static_cast<const Json*>(j);
        };
        v.dump = [](const void* value, void* j) {
            *static_cast<Json*>(j) = *static_cast<const Json*>(value);
        };
        return v;
    }();
    return k;
}

} // namespace qt
