// Reflection: the one table per component or record type that lists its designer-set fields (by
// their own names), its read-only properties and its public actions.
//
// The same table drives scene loading, copying templates (with references inside the copy
// remapped), the runner's inspect/expect, UI events, animation events and scheduled calls by name.
// A type declares itself with QT_COMPONENT(T) or QT_RECORD(T) in its class (reflect_decl.hpp) and a
// static `reflect(TypeBuilder<T>&)` whose body, with QT_TYPE_INFO(T) for a component, lives in the
// type's .cpp; field codecs below turn each C++ field type into JSON and back.
#pragma once

#include "platform/closest_names.hpp"
#include "platform/game_object.hpp"
#include "platform/material.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/reflect_decl.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qt {

/// A float as JSON, printed in its shortest exact form (0.1f prints as 0.1).
Json floatJson(float f);

/// What loading needs from the scene being built: id look-up, materials and error reporting with
/// the JSON path of the value at hand.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// The object with scene-file id `id` (without '@'), or nullptr.
    virtual GameObject* resolveId(std::string_view id) = 0;
    /// The ids `resolveId` knows, for a message's "did you mean" (none where that is not cheap).
    virtual std::vector<std::string> idsForHint() const { return {}; }
    /// The scene material named `name`, or nullptr.
    virtual const Material* material(std::string_view name) const = 0;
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

using RefVisitor = std::function<void(Handle&)>;

struct FieldInfo {
    std::string name;
    std::string description; // one line for designers: `types`, the type reference, the inspector
    std::string typeName;    // for messages: "float", "list of WalkPath", "reference to Walkable"
    std::function<void(void* self, const Json&, LoadContext&)> load;
    std::function<Json(const void* self)> dump;
    std::function<void(const void* src, void* dst)> copy;
    std::function<void(void* self, const RefVisitor&)> visitRefs;
    /// If `addr` is the address of a reference inside this field, the sub-path ("[2].target").
    std::function<bool(const void* self, const void* addr, std::string& sub)> locate;
};

struct ActionInfo {
    std::string name;
    std::string description;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const ActionArg&)> call;
};

struct PropertyInfo {
    std::string name;
    std::function<Json(const void* self)> get;
    std::string description;
};

struct TypeInfo {
    std::string name;
    std::string description;
    bool isRecord = false;
    /// The header that declares the type, from the source root ("src/navigation/walkable.hpp").
    std::string source;
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<ActionInfo> actions;
    /// Components only: make a fresh instance with its defaults.
    std::function<std::unique_ptr<Component>()> create;
    /// Components only: the instance pointer that field and action functions expect.
    std::function<void*(Component*)> self;
    std::function<const void*(const Component*)> constSelf;
    /// Each field's value on a fresh instance, by field name (the type reference prints them).
    std::function<Json()> defaults;

    const FieldInfo* findField(std::string_view n) const;
    const ActionInfo* findAction(std::string_view n) const;
    const PropertyInfo* findProperty(std::string_view n) const;

    /// Every field and property of an instance as one JSON object (plus "enabled" for components).
    Json dump(const void* self) const;
    /// Name the field that holds the reference at `addr` ("possiblePaths[2].target"), if any.
    bool locate(const void* self, const void* addr, std::string& path) const;
};

/// Convert an action argument to what the action takes (int from float truncates, and so on).
int argAsInt(const ActionArg& a);
float argAsFloat(const ActionArg& a);
std::string argAsString(const ActionArg& a);

// ---- Type names used in messages ----------------------------------------------------------------

template <class T> constexpr const char* typeNameOf() {
    return T::kTypeName;
}

template <class T> const TypeInfo& typeInfoOf();

/// A compiler file name (`__FILE__`, absolute or not) from its source folder on: "src/...".
std::string sourceFileName(const char* file);

// ---- Field codecs -------------------------------------------------------------------------------

template <> struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static void load(bool& v, const Json& j, LoadContext& c) {
        if (!j.is_boolean()) c.fail("a bool", j);
        v = j.get<bool>();
    }
    static Json dump(const bool& v) { return v; }
};

template <> struct FieldCodec<int> {
    static std::string typeName() { return "int"; }
    static void load(int& v, const Json& j, LoadContext& c);
    static Json dump(const int& v) { return v; }
};

template <> struct FieldCodec<float> {
    static std::string typeName() { return "float"; }
    static void load(float& v, const Json& j, LoadContext& c);
    static Json dump(const float& v) { return floatJson(v); }
};

template <> struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static void load(std::string& v, const Json& j, LoadContext& c) {
        if (!j.is_string()) c.fail("a string", j);
        v = j.get<std::string>();
    }
    static Json dump(const std::string& v) { return v; }
};

void loadFloats(float* out, int n, const Json& j, LoadContext& c, const char* expected);

template <> struct FieldCodec<Vec2> {
    static std::string typeName() { return "vector [x, y]"; }
    static void load(Vec2& v, const Json& j, LoadContext& c) {
        loadFloats(&v.x, 2, j, c, "a vector [x, y]");
    }
    static Json dump(const Vec2& v) { return Json::array({floatJson(v.x), floatJson(v.y)}); }
};

template <> struct FieldCodec<Vec3> {
    static std::string typeName() { return "vector [x, y, z]"; }
    static void load(Vec3& v, const Json& j, LoadContext& c) {
        loadFloats(&v.x, 3, j, c, "a vector [x, y, z]");
    }
    static Json dump(const Vec3& v) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)});
    }
};

template <> struct FieldCodec<Vec4> {
    static std::string typeName() { return "colour [r, g, b, a]"; }
    static void load(Vec4& v, const Json& j, LoadContext& c) {
        loadFloats(&v.x, 4, j, c, "a colour [r, g, b, a]");
    }
    static Json dump(const Vec4& v) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
    }
};

template <> struct FieldCodec<Quat> {
    static std::string typeName() { return "quaternion [x, y, z, w]"; }
    static void load(Quat& v, const Json& j, LoadContext& c) {
        float f[4];
        loadFloats(f, 4, j, c, "a quaternion [x, y, z, w]");
        v = Quat(f[3], f[0], f[1], f[2]);
    }
    static Json dump(const Quat& v) {
        return Json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z), floatJson(v.w)});
    }
};

/// How output names an object: "@id", or its path from the root when it has no id.
Json objectJson(const GameObject* o);

template <class T> struct FieldCodec<Ref<T>> {
    static std::string typeName() { return std::string("reference to ") + typeNameOf<T>(); }
    static void load(Ref<T>& v, const Json& j, LoadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0)
            c.fail(std::string("a reference \"@id\" to ") + typeNameOf<T>() + " or null", j);
        const std::string& s = j.get_ref<const std::string&>();
        GameObject* o = c.resolveId(std::string_view(s).substr(1));
        if (!o)
            c.failMessage("dangling reference " + s + ": no object has id \"" + s.substr(1) + "\"" +
                          didYouMean(s.substr(1), c.idsForHint(), "@", ""));
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<T>(o);
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = Ref<T>(&o->transform());
        } else {
            T* comp = o->getComponent<T>();
            if (!comp)
                c.failMessage("reference " + s + ": the object has no " + typeNameOf<T>() +
                              " component");
            v = Ref<T>(comp);
        }
    }
    static Json dump(const Ref<T>& v) {
        const T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return objectJson(p);
        } else {
            return objectJson(&p->gameObject());
        }
    }
    static void visitRefs(Ref<T>& v, const RefVisitor& f) {
        Handle h = v.handle();
        f(h);
        v.setHandle(h);
    }
    static bool locate(const Ref<T>& v, const void* addr, std::string&) { return &v == addr; }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static std::string typeName() { return "list of " + FieldCodec<V>::typeName(); }
    static void load(std::vector<V>& v, const Json& j, LoadContext& c) {
        if (!j.is_array()) c.fail("a list of " + FieldCodec<V>::typeName(), j);
        std::vector<V> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathStep step(c, std::to_string(i));
            FieldCodec<V>::load(out[i], j[i], c);
        }
        v = std::move(out);
    }
    static Json dump(const std::vector<V>& v) {
        Json a = Json::array();
        for (const V& e : v) a.push_back(FieldCodec<V>::dump(e));
        return a;
    }
    static void visitRefs(std::vector<V>& v, const RefVisitor& f) {
        if constexpr (requires(V & e) { FieldCodec<V>::visitRefs(e, f); }) {
            for (V& e : v) FieldCodec<V>::visitRefs(e, f);
        }
    }
    static bool locate(const std::vector<V>& v, const void* addr, std::string& sub) {
        if constexpr (requires(const V& e, std::string& s) { FieldCodec<V>::locate(e, addr, s); }) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (FieldCodec<V>::locate(v[i], addr, inner)) {
                    // Appended piece by piece: GCC 12 at -O3 misreads the chained operator+
                    // as an overlapping copy (-Wrestrict).
                    sub.assign(1, '[');
                    sub += std::to_string(i);
                    sub += ']';
                    sub += inner;
                    return true;
                }
            }
        }
        return false;
    }
};

/// Records: plain structs with QT_RECORD(T) and a static reflect(), loaded from JSON objects.
template <class R>
concept Record = requires {
    R::kIsRecord;
};

template <Record R> struct FieldCodec<R> {
    static std::string typeName() { return R::kTypeName; }
    static void load(R& v, const Json& j, LoadContext& c);
    static Json dump(const R& v) { return typeInfoOf<R>().dump(&v); }
    static void visitRefs(R& v, const RefVisitor& f) {
        for (const FieldInfo& fi : typeInfoOf<R>().fields)
            if (fi.visitRefs) fi.visitRefs(&v, f);
    }
    static bool locate(const R& v, const void* addr, std::string& sub) {
        std::string inner;
        if (!typeInfoOf<R>().locate(&v, addr, inner)) return false;
        sub = "." + inner;
        return true;
    }
};

/// Load a JSON object into a record or component through its field table: unknown fields are load
/// errors, missing fields keep their defaults. `skip` names keys handled by the caller.
void loadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& c,
                std::initializer_list<std::string_view> skip = {});

template <Record R> void FieldCodec<R>::load(R& v, const Json& j, LoadContext& c) {
    if (!j.is_object()) c.fail(std::string("a ") + R::kTypeName + " record (a JSON object)", j);
    R fresh{};
    loadFields(typeInfoOf<R>(), &fresh, j, c);
    v = std::move(fresh);
}

// ---- Events -------------------------------------------------------------------------------------

/// The component of `target` whose type has an action named `action` ("Type.Name" picks the type).
std::pair<Component*, const ActionInfo*> findAction(GameObject& target, std::string_view action);

template <> struct FieldCodec<Event> {
    static std::string typeName() { return "event"; }
    static void load(Event& v, const Json& j, LoadContext& c);
    static Json dump(const Event& v);
    static void visitRefs(Event& v, const RefVisitor& f) {
        for (auto& b : v.bindings) FieldCodec<Ref<GameObject>>::visitRefs(b.target, f);
    }
};

// ---- Builder ------------------------------------------------------------------------------------

template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A designer-set field, under its own name. `m` may be a member of a base class of T.
    template <class V, class B> TypeBuilder& field(const char* name, V B::*m) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<V>::typeName();
        f.load = [m](void* self, const Json& j, LoadContext& c) {
            FieldCodec<V>::load(static_cast<T*>(self)->*m, j, c);
            // Types that cache what their fields give (colliders in the physics world) hear of
            // the write.
            if constexpr (requires(T & t) { t.fieldsWritten(); })
                static_cast<T*>(self)->fieldsWritten();
        };
        f.dump = [m](const void* self) {
            return FieldCodec<V>::dump(static_cast<const T*>(self)->*m);
        };
        f.copy = [m](const void* src, void* dst) {
            static_cast<T*>(dst)->*m = static_cast<const T*>(src)->*m;
            if constexpr (requires(T & t) { t.fieldsWritten(); })
                static_cast<T*>(dst)->fieldsWritten();
        };
        if constexpr (requires(V & v, const RefVisitor& r) { FieldCodec<V>::visitRefs(v, r); }) {
            f.visitRefs = [m](void* self, const RefVisitor& r) {
                FieldCodec<V>::visitRefs(static_cast<T*>(self)->*m, r);
            };
        }
        if constexpr (requires(const V& v, std::string& s) {
                          FieldCodec<V>::locate(v, nullptr, s);
                      }) {
            f.locate = [m](const void* self, const void* addr, std::string& sub) {
                return FieldCodec<V>::locate(static_cast<const T*>(self)->*m, addr, sub);
            };
        }
        info_.fields.push_back(std::move(f));
        last_ = Last::Field;
        return *this;
    }

    /// One line for designers about what was declared just before: the type itself when nothing
    /// has been declared yet, else the last field, property or action.
    /// `t.doc("Turns its pivots by drag").field(QT_FIELD(speed)).doc("degrees per pixel")`.
    TypeBuilder& doc(const char* text) {
        switch (last_) {
        case Last::None:
            info_.description = text;
            break;
        case Last::Field:
            info_.fields.back().description = text;
            break;
        case Last::Property:
            info_.properties.back().description = text;
            break;
        case Last::Action:
            info_.actions.back().description = text;
            break;
        }
        return *this;
    }

    /// A read-only value shown by inspect/expect (isPlaying, playCount, ...).
    template <class F> TypeBuilder& property(const char* name, F getter) {
        info_.properties.push_back(
            PropertyInfo{name,
                         [getter](const void* self) {
                             using V = std::decay_t<decltype(getter(*static_cast<const T*>(self)))>;
                             if constexpr (std::is_same_v<V, Json>) {
                                 return getter(*static_cast<const T*>(self));
                             } else {
                                 return FieldCodec<V>::dump(getter(*static_cast<const T*>(self)));
                             }
                         },
                         {}});
        last_ = Last::Property;
        return *this;
    }

    /// A public action, callable by name (UI and animation events, scheduled calls, the runner).
    template <class B> TypeBuilder& action(const char* name, void (B::*fn)()) {
        return add(name, ArgKind::None,
                   [fn](void* s, const ActionArg&) { (static_cast<T*>(s)->*fn)(); });
    }
    template <class B> TypeBuilder& action(const char* name, void (B::*fn)(int)) {
        return add(name, ArgKind::Int,
                   [fn](void* s, const ActionArg& a) { (static_cast<T*>(s)->*fn)(argAsInt(a)); });
    }
    template <class B> TypeBuilder& action(const char* name, void (B::*fn)(float)) {
        return add(name, ArgKind::Float,
                   [fn](void* s, const ActionArg& a) { (static_cast<T*>(s)->*fn)(argAsFloat(a)); });
    }
    template <class B> TypeBuilder& action(const char* name, void (B::*fn)(std::string)) {
        return add(name, ArgKind::String, [fn](void* s, const ActionArg& a) {
            (static_cast<T*>(s)->*fn)(argAsString(a));
        });
    }
    template <class B> TypeBuilder& action(const char* name, void (B::*fn)(const std::string&)) {
        return add(name, ArgKind::String, [fn](void* s, const ActionArg& a) {
            (static_cast<T*>(s)->*fn)(argAsString(a));
        });
    }

  private:
    TypeBuilder& add(const char* name, ArgKind k, std::function<void(void*, const ActionArg&)> f) {
        info_.actions.push_back(ActionInfo{name, {}, k, std::move(f)});
        last_ = Last::Action;
        return *this;
    }
    enum class Last { None, Field, Property, Action };
    TypeInfo& info_;
    Last last_ = Last::None;
};

template <class T> const TypeInfo& typeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = typeNameOf<T>();
        if constexpr (requires { T::kSourceFile; }) i.source = sourceFileName(T::kSourceFile);
        if constexpr (Record<T>) {
            i.isRecord = true;
        } else if constexpr (std::is_same_v<T, Transform>) {
            // placement is loaded by the scene loader itself, not through fields
        } else {
            static_assert(std::is_base_of_v<Component, T>);
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                i.create = [] { return std::unique_ptr<Component>(new T()); };
            i.self = [](Component* c) -> void* { return static_cast<T*>(c); };
            i.constSelf = [](const Component* c) -> const void* {
                return static_cast<const T*>(c);
            };
        }
        if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
            TypeBuilder<T> b(i);
            T::reflect(b);
        }
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      !std::is_same_v<T, Transform>) {
            i.defaults = [] {
                const T fresh{};
                Json j = Json::object();
                for (const FieldInfo& f : typeInfoOf<T>().fields) j[f.name] = f.dump(&fresh);
                return j;
            };
        }
        return i;
    }();
    return info;
}

/// Name → type for scene files: every component and record type the content may use.
class TypeRegistry {
  public:
    static TypeRegistry& global();
    template <class T> void add() { addInfo(typeInfoOf<T>()); }
    void addInfo(const TypeInfo& info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::vector<const TypeInfo*> types_;
};

/// Register the platform's own component types (Camera, colliders, renderers, UI, ...).
void registerPlatformTypes(TypeRegistry& r);

} // namespace qt

/// In the .cpp of a component type: the definition of its typeInfo() hook, beside its `reflect`.
#define QT_TYPE_INFO(T)                                                                            \
    const ::qt::TypeInfo* T::typeInfo() const {                                                    \
        return &::qt::typeInfoOf<T>();                                                             \
    }
