// Hashing reflected values without making their JSON: the fingerprint of every state the solver
// meets walks each field this way.
#include "solve_hash.hpp"

#include "platform/game_object.hpp"
#include "platform/reflect.hpp"
#include "platform/reflect_json.hpp"

#include <cmath>
#include <string>

namespace qt::solve {

// A reference is hashed by the name of its target, not its contents, so objects that refer to each
// other cannot cause endless recursion.
void Hasher::object(const GameObject* o) {
    if (!o) {
        // Null still adds a byte, so it is not the same as adding nothing.
        bytes("", 1);
    } else if (!o->id.empty()) {
        // The mark keeps an object with id "Door" apart from one without an id whose path is
        // "Door".
        bytes("@", 1);
        text(o->id);
    } else {
        text(o->path());
    }
}

void Hasher::json(const Json& j) {
    if (j.is_number_float()) {
        // Narrowed to float, so a number that went through JSON as a double hashes like the float
        // field it came from.
        real(j.get<float>());
    } else if (j.is_array()) {
        // The brackets mark where nesting begins and ends: without them [[1],2] and [[1,2]] would
        // feed the same sequence.
        text("[");
        for (const Json& e : j) json(e);
        text("]");
    } else if (j.is_object()) {
        text("{");
        for (auto it = j.begin(); it != j.end(); ++it) {
            text(it.key());
            json(it.value());
        }
        text("}");
    } else if (j.is_string()) {
        text(j.get_ref<const std::string&>());
    } else if (j.is_boolean()) {
        integer(j.get<bool>() ? 1 : 0);
    } else if (j.is_number_integer()) {
        integer(j.get<long long>());
    } else {
        // Null ends up here and is hashed as its dumped text.
        text(j.dump());
    }
}

// The casts are unchecked: v must point to a value of exactly the type that k describes. Lists and
// records call this again for their parts, and a new shape needs its own case to affect the hash.
void Hasher::value(const ValueKind& k, const void* v) {
    switch (k.shape) {
    case ValueShape::Bool:
        integer(*static_cast<const bool*>(v) ? 1 : 0);
        return;
    case ValueShape::Int:
        integer(*static_cast<const int*>(v));
        return;
    case ValueShape::Float:
        real(*static_cast<const float*>(v));
        return;
    case ValueShape::String:
        text(*static_cast<const std::string*>(v));
        return;
    case ValueShape::Vec2: {
        const Vec2& a = *static_cast<const Vec2*>(v);
        for (float f : {a.x, a.y}) real(f);
        return;
    }
    case ValueShape::Vec3: {
        const Vec3& a = *static_cast<const Vec3*>(v);
        for (float f : {a.x, a.y, a.z}) real(f);
        return;
    }
    case ValueShape::Vec4: {
        const Vec4& a = *static_cast<const Vec4*>(v);
        for (float f : {a.x, a.y, a.z, a.w}) real(f);
        return;
    }
    case ValueShape::Quat: {
        const Quat& q = *static_cast<const Quat*>(v);
        for (float f : {q.x, q.y, q.z, q.w}) real(f);
        return;
    }
    case ValueShape::Event:
        for (const EventBinding& b : static_cast<const Event*>(v)->bindings) {
            object(b.target.get());
            text(b.action);
            // The index of the held alternative goes in before the value, so an int 1 and a float
            // 1 differ.
            integer(static_cast<long long>(b.arg.index()));
            if (const auto* i = std::get_if<int>(&b.arg)) integer(*i);
            if (const auto* f = std::get_if<float>(&b.arg)) real(*f);
            if (const auto* s = std::get_if<std::string>(&b.arg)) text(*s);
        }
        // No count precedes the bindings, so this closes them; an event without bindings adds just
        // the -1.
        integer(-1);
        return;
    case ValueShape::Ref:
        object(k.refObject(v));
        return;
    case ValueShape::List: {
        const std::size_t n = k.size(v);
        // The length goes first so that neighbouring lists cannot blur: {1},{2,3} feeds 1,1,2,2,3
        // but {1,2},{3} feeds 2,1,2,1,3.
        integer(static_cast<long long>(n));
        for (std::size_t i = 0; i < n; ++i) value(*k.element, k.at(v, i));
        return;
    }
    case ValueShape::Record: {
        const TypeInfo& info = k.record();
        // Field names are not hashed; the fixed order of fields, then properties, tells the values
        // apart.
        for (const FieldInfo& f : info.fields) value(*f.kind, f.valueIn(v));
        for (const PropertyInfo& p : info.properties)
            p.read(v, [&](const void* x) { value(*p.kind, x); });
        return;
    }
    case ValueShape::Custom: {
        // A custom kind is read only through its own dump, so here the JSON does have to be built.
        Json j;
        k.dump(v, &j);
        json(j);
        return;
    }
    }
}

} // namespace qt::solve
