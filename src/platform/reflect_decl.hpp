// What the declaration of a reflected type needs, without the table machinery: the QT_COMPONENT /
// QT_RECORD markers, the builder's name, action arguments and events. The table itself
// (reflect.hpp) is included by the .cpp that fills it in with the type's `reflect` body and
// QT_TYPE_INFO, so a behaviour header stays light to include; neither needs the JSON library.
#pragma once

#include "platform/ref.hpp"

#include <string>
#include <variant>
#include <vector>

namespace qt {

class Engine;
class GameObject;
class LoadContext;
struct TypeInfo;
template <class T> class TypeBuilder;
struct ValueKind;
template <class V, class Enable = void> struct KindOf; // specialised per kind in reflect.hpp
template <class T> const TypeInfo& typeInfoOf();

/// Argument of a public action: none, a 32-bit int, a float or a string.
using ActionArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };

/// One bound action of an event: call `action` (either "Name" or "Type.Name") on `target`.
struct EventBinding {
    Ref<GameObject> target;
    std::string action;
    ActionArg arg; // monostate: pass the value the event is invoked with
};

/// A list of bound actions, as a button's onClick or a slider's onValueChanged holds.
struct Event {
    std::vector<EventBinding> bindings;
    /// Call every binding in order; each runs under the dispatcher, so one fault stops only itself.
    void invoke(Engine& engine, const ActionArg& value = {}) const;
    bool empty() const { return bindings.empty(); }
};

} // namespace qt

/// Inside a component class: its scene-file type name and reflection hook-up. The type's .cpp
/// defines the hook with QT_TYPE_INFO(T) next to its `reflect` body.
#define QT_COMPONENT(T)                                                                            \
  public:                                                                                          \
    using Self = T;                                                                                \
    static constexpr const char* kTypeName = #T;                                                   \
    static constexpr const char* kSourceFile = __FILE__;                                           \
    const ::qt::TypeInfo* typeInfo() const override;

/// Inside a plain record struct (WalkPath, PathCondition, ...): its type name for messages.
#define QT_RECORD(T)                                                                               \
    using Self = T;                                                                                \
    static constexpr const char* kTypeName = #T;                                                   \
    static constexpr const char* kSourceFile = __FILE__;                                           \
    static constexpr bool kIsRecord = true;

/// In a `reflect` body: a field under the member's own name, `t.field(QT_FIELD(speed))`.
#define QT_FIELD(member) #member, &Self::member
