// Reflection: the one table per component or record type that lists its designer-set fields (by
// their own names), its read-only properties and its public actions.
//
// The same table drives scene loading, copying templates (with references inside the copy
// remapped), the runner's inspect/expect, UI events, animation events and scheduled calls by name.
// A type declares itself with QT_COMPONENT(T) or QT_RECORD(T) in its class (reflect_decl.hpp) and a
// static `reflect(TypeBuilder<T>&)` whose body, with QT_TYPE_INFO(T) for a component, lives in the
// type's .cpp. A field's entry says what its value is (its ValueKind: a number, a list of records,
// a reference to a type, ...) and where it sits in an instance; reading and writing values as JSON
// is the codec's (platform/reflect_json.hpp), so a table compiles without the JSON library.
#pragma once

#include "platform/game_object.hpp"
#include "platform/gesture.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/reflect_decl.hpp"
#include "platform/type_registry.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace qt {

using RefVisitor = std::function<void(Handle&)>;

/// What a value is, as far as reading, writing and printing it go.
enum class ValueShape {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Event,
    Ref,
    List,
    Record,
    Custom
};

/// One kind of field value: its shape and what the codec needs to reach inside it without knowing
/// its C++ type. One per C++ type (valueKind<V>()), made on first use.
struct ValueKind {
    ValueShape shape = ValueShape::Custom;
    std::string name; // in messages: "float", "list of WalkPath", "reference to Walkable"

    // Ref: what the reference points at, and how to set and read it through an object.
    enum class RefTo { Object, Transform, Component };
    RefTo refTo = RefTo::Object;
    std::string refType;                                       // the target's type name
    void (*refReset)(void* ref) = nullptr;                     // empty it
    bool (*refAssign)(void* ref, GameObject& to) = nullptr;    // false: `to` has no such component
    const GameObject* (*refObject)(const void* ref) = nullptr; // nullptr when empty

    // List: the element's kind and the list's elements.
    const ValueKind* element = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    const void* (*at)(const void* list, std::size_t i) = nullptr;
    void* (*atMutable)(void* list, std::size_t i) = nullptr;

    // Record: its table.
    const TypeInfo& (*record)() = nullptr;

    // List and Record: a value is read into a fresh one (a list of `n` defaults, a default record)
    // and moved in only once whole, so a fault leaves the old value.
    void* (*stage)(std::size_t n) = nullptr;
    void (*commit)(void* value, void* staged) = nullptr; // moves `staged` in and frees it
    void (*discard)(void* staged) = nullptr;

    // Custom: the kind's own codec. `json` is a `const Json*` (load) or a `Json*` (dump): the
    // codec's type, kept out of this header.
    void (*load)(void* value, const void* json, LoadContext& c) = nullptr;
    void (*dump)(const void* value, void* json) = nullptr;
};

/// The kind of a C++ field type. Specialised below for the basic kinds, references, lists and
/// records; a type with a codec of its own declares `static const ValueKind& kind();` in a
/// specialisation next to it and defines it with its codec (platform/reflect_json.hpp).
template <class V> const ValueKind& valueKind() {
    return KindOf<V>::kind();
}

#define QT_BASIC_KIND(V)                                                                           \
    template <> struct KindOf<V> { static const ValueKind& kind(); };
QT_BASIC_KIND(bool)
QT_BASIC_KIND(int)
QT_BASIC_KIND(float)
QT_BASIC_KIND(std::string)
QT_BASIC_KIND(Vec2)
QT_BASIC_KIND(Vec3)
QT_BASIC_KIND(Vec4)
QT_BASIC_KIND(Quat)
QT_BASIC_KIND(Event)
#undef QT_BASIC_KIND

struct FieldInfo {
    std::string name;
    std::string description; // one line for designers: `types`, the type reference, the inspector
    std::string typeName;    // for messages: "float", "list of WalkPath", "reference to Walkable"
    const ValueKind* kind = nullptr;
    /// The field's value inside an instance (a pointer to the instance's table type).
    std::function<void*(void* self)> value;
    /// The type's fieldsWritten() (colliders re-sync), for types that cache what fields give.
    void (*written)(void* self) = nullptr;
    std::function<void(const void* src, void* dst)> copy;
    std::function<void(void* self, const RefVisitor&)> visitRefs;
    /// If `addr` is the address of a reference inside this field, the sub-path ("[2].target").
    std::function<bool(const void* self, const void* addr, std::string& sub)> locate;

    const void* valueIn(const void* self) const { return value(const_cast<void*>(self)); }
};

struct ActionInfo {
    std::string name;
    std::string description;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const ActionArg&)> call;
};

struct PropertyInfo {
    std::string name;
    const ValueKind* kind = nullptr;
    /// Works the value out on `self` and hands it to `use` (valid during the call only).
    std::function<void(const void* self, const std::function<void(const void* value)>& use)> read;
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
    /// How a player operates it, if at all (platform/gesture.hpp).
    std::vector<GestureInfo> gestures;
    /// Components only: make a fresh instance with its defaults.
    std::function<std::unique_ptr<Component>()> create;
    /// Components only: the instance pointer that field and action functions expect.
    std::function<void*(Component*)> self;
    std::function<const void*(const Component*)> constSelf;
    /// Hands a fresh instance (every field at its default) to `use`; empty for types that cannot
    /// be made alone.
    std::function<void(const std::function<void(const void* fresh)>& use)> withFresh;

    const FieldInfo* findField(std::string_view n) const;
    const ActionInfo* findAction(std::string_view n) const;
    const PropertyInfo* findProperty(std::string_view n) const;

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

/// A compiler file name (`__FILE__`, absolute or not) from its source folder on: "src/...".
std::string sourceFileName(const char* file);

/// Records: plain structs with QT_RECORD(T) and a static reflect(), loaded from JSON objects.
template <class R>
concept Record = requires {
    R::kIsRecord;
};

// ---- Kinds of references, lists and records -----------------------------------------------------

template <class T> struct KindOf<Ref<T>> {
    static const ValueKind& kind() {
        static const ValueKind k = [] {
            ValueKind v;
            v.shape = ValueShape::Ref;
            v.name = std::string("reference to ") + typeNameOf<T>();
            v.refType = typeNameOf<T>();
            v.refTo = std::is_same_v<T, GameObject>  ? ValueKind::RefTo::Object
                      : std::is_same_v<T, Transform> ? ValueKind::RefTo::Transform
                                                     : ValueKind::RefTo::Component;
            v.refReset = [](void* r) { static_cast<Ref<T>*>(r)->reset(); };
            v.refAssign = [](void* r, GameObject& o) {
                if constexpr (std::is_same_v<T, GameObject>) {
                    *static_cast<Ref<T>*>(r) = Ref<T>(&o);
                } else if constexpr (std::is_same_v<T, Transform>) {
                    *static_cast<Ref<T>*>(r) = Ref<T>(&o.transform());
                } else {
                    T* comp = o.getComponent<T>();
                    if (!comp) return false;
                    *static_cast<Ref<T>*>(r) = Ref<T>(comp);
                }
                return true;
            };
            v.refObject = [](const void* r) -> const GameObject* {
                const T* p = static_cast<const Ref<T>*>(r)->get();
                if (!p) return nullptr;
                if constexpr (std::is_same_v<T, GameObject>) {
                    return p;
                } else {
                    return &p->gameObject();
                }
            };
            return v;
        }();
        return k;
    }
};

/// What staging a fresh value means for a list or record kind.
template <class V> void stagedOps(ValueKind& k) {
    k.commit = [](void* value, void* staged) {
        std::unique_ptr<V> s(static_cast<V*>(staged));
        *static_cast<V*>(value) = std::move(*s);
    };
    k.discard = [](void* staged) { delete static_cast<V*>(staged); };
}

template <class V> struct KindOf<std::vector<V>> {
    static_assert(!std::is_same_v<V, bool>, "a list of bools has no element addresses");
    static const ValueKind& kind() {
        static const ValueKind k = [] {
            using L = std::vector<V>;
            ValueKind v;
            v.shape = ValueShape::List;
            v.element = &valueKind<V>();
            v.name = "list of " + v.element->name;
            v.size = [](const void* l) { return static_cast<const L*>(l)->size(); };
            v.at = [](const void* l, std::size_t i) -> const void* {
                return &(*static_cast<const L*>(l))[i];
            };
            v.atMutable = [](void* l, std::size_t i) -> void* { return &(*static_cast<L*>(l))[i]; };
            v.stage = [](std::size_t n) -> void* { return new L(n); };
            stagedOps<L>(v);
            return v;
        }();
        return k;
    }
};

template <Record R> struct KindOf<R> {
    static const ValueKind& kind() {
        static const ValueKind k = [] {
            ValueKind v;
            v.shape = ValueShape::Record;
            v.name = R::kTypeName;
            v.record = &typeInfoOf<R>;
            v.stage = [](std::size_t) -> void* { return new R{}; };
            stagedOps<R>(v);
            return v;
        }();
        return k;
    }
};

// ---- References inside values (template copies remap them, messages name them) -----------------

/// Visits and locates the references a value of type V holds; a V that holds none has neither.
template <class V, class Enable = void> struct FieldRefs {};

template <class T> struct FieldRefs<Ref<T>> {
    static void visitRefs(Ref<T>& v, const RefVisitor& f) {
        Handle h = v.handle();
        f(h);
        v.setHandle(h);
    }
    static bool locate(const Ref<T>& v, const void* addr, std::string&) { return &v == addr; }
};

template <class V> struct FieldRefs<std::vector<V>> {
    static void visitRefs(std::vector<V>& v, const RefVisitor& f) {
        if constexpr (requires(V & e) { FieldRefs<V>::visitRefs(e, f); }) {
            for (V& e : v) FieldRefs<V>::visitRefs(e, f);
        }
    }
    static bool locate(const std::vector<V>& v, const void* addr, std::string& sub) {
        if constexpr (requires(const V& e, std::string& s) { FieldRefs<V>::locate(e, addr, s); }) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                std::string inner;
                if (FieldRefs<V>::locate(v[i], addr, inner)) {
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

template <Record R> struct FieldRefs<R> {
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

template <> struct FieldRefs<Event> {
    static void visitRefs(Event& v, const RefVisitor& f) {
        for (auto& b : v.bindings) FieldRefs<Ref<GameObject>>::visitRefs(b.target, f);
    }
};

// ---- Events -------------------------------------------------------------------------------------

/// The component of `target` whose type has an action named `action` ("Type.Name" picks the type).
std::pair<Component*, const ActionInfo*> findAction(GameObject& target, std::string_view action);

// ---- Builder ------------------------------------------------------------------------------------

template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A designer-set field, under its own name. `m` may be a member of a base class of T.
    template <class V, class B> TypeBuilder& field(const char* name, V B::*m) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = name;
        f.kind = &valueKind<V>();
        f.typeName = f.kind->name;
        f.value = [m](void* self) -> void* { return &(static_cast<T*>(self)->*m); };
        // Types that cache what their fields give (colliders in the physics world) hear of a
        // write.
        if constexpr (requires(T & t) { t.fieldsWritten(); })
            f.written = [](void* self) { static_cast<T*>(self)->fieldsWritten(); };
        f.copy = [m](const void* src, void* dst) {
            static_cast<T*>(dst)->*m = static_cast<const T*>(src)->*m;
            if constexpr (requires(T & t) { t.fieldsWritten(); })
                static_cast<T*>(dst)->fieldsWritten();
        };
        if constexpr (requires(V & v, const RefVisitor& r) { FieldRefs<V>::visitRefs(v, r); }) {
            f.visitRefs = [m](void* self, const RefVisitor& r) {
                FieldRefs<V>::visitRefs(static_cast<T*>(self)->*m, r);
            };
        }
        if constexpr (requires(const V& v, std::string& s) {
                          FieldRefs<V>::locate(v, nullptr, s);
                      }) {
            f.locate = [m](const void* self, const void* addr, std::string& sub) {
                return FieldRefs<V>::locate(static_cast<const T*>(self)->*m, addr, sub);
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

    /// What `types` calls the last field's value where its C++ type says too little: a
    /// rectangle held as four floats is no colour, a string may be a mesh's name.
    TypeBuilder& shownAs(const char* kind) {
        if (last_ == Last::Field) info_.fields.back().typeName = kind;
        return *this;
    }

    /// A read-only value shown by inspect/expect (isPlaying, playCount, ...).
    template <class F> TypeBuilder& property(const char* name, F getter) {
        using V = std::decay_t<decltype(getter(std::declval<const T&>()))>;
        PropertyInfo p;
        p.name = name;
        p.kind = &valueKind<V>();
        p.read = [getter](const void* self, const std::function<void(const void*)>& use) {
            const V v = getter(*static_cast<const T*>(self));
            use(&v);
        };
        info_.properties.push_back(std::move(p));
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

    /// A way a player operates it: `t.gesture(gesture::key("Left"))` (platform/gesture.hpp).
    TypeBuilder& gesture(GestureInfo g) {
        info_.gestures.push_back(std::move(g));
        return *this;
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
            i.withFresh = [](const std::function<void(const void*)>& use) {
                const T fresh{};
                use(&fresh);
            };
        }
        return i;
    }();
    return info;
}

} // namespace qt

/// In the .cpp of a component type: the definition of its typeInfo() hook, beside its `reflect`.
#define QT_TYPE_INFO(T)                                                                            \
    const ::qt::TypeInfo* T::typeInfo() const {                                                    \
        return &::qt::typeInfoOf<T>();                                                             \
    }
