// The reflection tables' JSON codec: reading a field's value from a scene file's JSON (with the
// path of the value at hand in every message) and writing values back as JSON for inspect/expect,
// the type reference and template dumps. Everything that reads or writes reflected values as JSON
// includes this header; a type's table (platform/reflect.hpp) does not.
#pragma once

#include "platform/closest_names.hpp"
#include "platform/json_decl.hpp"
#include "platform/material.hpp"
#include "platform/reflect.hpp"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qt {

/// A float as JSON, printed in its shortest exact form (0.1f prints as 0.1).
Json floatJson(float f);

/// What loading needs from the scene being built: id look-up, materials, the types it may name
/// and error reporting with the JSON path of the value at hand.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// The object with scene-file id `id` (without '@'), or nullptr.
    virtual GameObject* resolveId(std::string_view id) = 0;
    /// The ids `resolveId` knows, for a message's "did you mean" (none where that is not cheap).
    virtual std::vector<std::string> idsForHint() const { return {}; }
    /// The scene material named `name`, or nullptr.
    virtual const Material* material(std::string_view name) const = 0;
    /// The types the content may name (an event's action is checked against them).
    virtual const TypeRegistry& types() const = 0;
    /// Throws the load error: JSON path, what was expected, what was found.
    [[noreturn]] virtual void fail(const std::string& expected, const Json& found) = 0;
    [[noreturn]] virtual void failMessage(const std::string& message) = 0;
    virtual void push(std::string segment) = 0;
    virtual void pop() = 0;
};

/// RAII step into a JSON path segment ("speed", "3").
struct PathStep {
    PathStep(LoadContext& c, std::string segment) : ctx(c) { ctx.push(std::move(segment)); }
    ~PathStep() { ctx.pop(); }
    LoadContext& ctx;
};

/// Fails on the first key of object `j` that is not in `allowed`, at that key's path:
/// `unknown key "k" of WHAT (allowed, ...)`. Precondition: `j` is an object.
void rejectUnknownKeys(const Json& j, LoadContext& c,
                       std::initializer_list<std::string_view> allowed, const char* what);

/// How output names an object: "@id", or its path from the root when it has no id.
Json objectJson(const GameObject* o);

/// Reads `j` into the value at `value` of kind `k`; on a fault throws through `c` and leaves
/// lists and records as they were.
void loadValue(const ValueKind& k, void* value, const Json& j, LoadContext& c);
/// The value at `value` of kind `k` as JSON.
Json dumpValue(const ValueKind& k, const void* value);

/// Reads field `f` of instance `self` from `j` (and tells the type it was written).
void loadField(const FieldInfo& f, void* self, const Json& j, LoadContext& c);
/// Field `f` of instance `self` as JSON.
Json dumpField(const FieldInfo& f, const void* self);
/// Property `p` of instance `self` as JSON.
Json readProperty(const PropertyInfo& p, const void* self);
/// Every field and property of an instance as one JSON object.
Json dumpObject(const TypeInfo& info, const void* self);
/// Each field's value on a fresh instance, by field name (an empty object for a type that cannot
/// be made alone).
Json defaultsOf(const TypeInfo& info);

/// Load a JSON object into a record or component through its field table: unknown fields are load
/// errors, missing fields keep their defaults. `skip` names keys handled by the caller.
void loadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> skip = {});

void loadFloats(float* out, int n, const Json& j, LoadContext& c, const char* expected);

/// A C++ value read and written through its kind: `FieldCodec<float>::load(x, j, c)`.
template <class V> struct FieldCodec {
    static std::string typeName() { return valueKind<V>().name; }
    static void load(V& v, const Json& j, LoadContext& c) { loadValue(valueKind<V>(), &v, j, c); }
    static Json dump(const V& v) { return dumpValue(valueKind<V>(), &v); }
};

/// A property may hand out JSON made by hand (an animator's parameters).
template <> struct KindOf<Json> { static const ValueKind& kind(); };

/// The kind of a type with its own codec: `load(V&, const Json&, LoadContext&)` and
/// `dump(const V&) -> Json`, under `name` in messages. For a KindOf<V>::kind() definition.
template <class V, void (*Load)(V&, const Json&, LoadContext&), Json (*Dump)(const V&)>
ValueKind customKind(std::string name) {
    ValueKind k;
    k.shape = ValueShape::Custom;
    k.name = std::move(name);
    k.load = [](void* v, const void* j, LoadContext& c) {
        Load(*static_cast<V*>(v), *static_cast<const Json*>(j), c);
    };
    k.dump = [](const void* v, void* j) {
        *static_cast<Json*>(j) = Dump(*static_cast<const V*>(v));
    };
    return k;
}

} // namespace qt
