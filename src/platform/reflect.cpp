// Reflection tables: the basic kinds of values, look-ups and events.
#include "platform/reflect.hpp"

#include "platform/engine.hpp"

#include <cstdlib>

namespace qt {

// Answers look-ups by name or address against the reflection tables and runs an event's bindings
// through them. The macro gives a basic C++ type one function-local static ValueKind, so a list
// kind can hold a lasting pointer to its element's kind. Event::invoke hands a binding to
// findAction, which asks the type tables of the target's components, and the engine then calls
// what was found. The argAs functions fit the argument to the action's parameter inside that call.
#define QT_BASIC_KIND(V, SHAPE, NAME)                                                              \
    const ValueKind& KindOf<V>::kind() {                                                           \
        static const ValueKind k = [] {                                                            \
            ValueKind v;                                                                           \
            v.shape = ValueShape::SHAPE;                                                           \
            v.name = NAME;                                                                         \
            return v;                                                                              \
        }();                                                                                       \
        return k;                                                                                  \
    }
QT_BASIC_KIND(bool, Bool, "bool")
QT_BASIC_KIND(int, Int, "int")
QT_BASIC_KIND(float, Float, "float")
QT_BASIC_KIND(std::string, String, "string")
QT_BASIC_KIND(Vec2, Vec2, "vector [x, y]")
QT_BASIC_KIND(Vec3, Vec3, "vector [x, y, z]")
QT_BASIC_KIND(Vec4, Vec4, "colour [r, g, b, a]")
QT_BASIC_KIND(Quat, Quat, "quaternion [x, y, z, w]")
QT_BASIC_KIND(Event, Event, "event")
#undef QT_BASIC_KIND

std::string sourceFileName(const char* file) {
    // Build folders differ from one checkout to the next; the part from the source folder on
    // does not, so the type reference reads the same everywhere.
    const std::string_view f(file);
    for (std::string_view root : {"src/", "apps/", "tests/"}) {
        // The last match wins, so a checkout that itself sits under a src folder is cut correctly:
        // "/src/game/src/ui/a.hpp" gives "src/ui/a.hpp".
        std::size_t at = f.rfind(std::string("/") + std::string(root));
        if (at != std::string_view::npos) return std::string(f.substr(at + 1));
        // A path that is already relative has no slash before its root, so the search above misses
        // it.
        if (f.substr(0, root.size()) == root) return std::string(f);
    }
    return std::string(f);
}

// A float loses its fraction, 2.9 giving 2 and -2.9 giving -2. Text is read up to the first
// character that is no digit: "12px" gives 12 and "abc" gives 0. No argument also gives 0.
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

bool TypeInfo::locate(const void* self, const void* addr, std::string& path) const {
    for (const auto& f : fields) {
        std::string sub;
        // Fields without a locate function are passed over. For "possiblePaths[2].target" the list
        // supplies "[2]", the record inside it ".target", and the field's name goes in front.
        // `path` is untouched when nothing matches.
        if (f.locate && f.locate(self, addr, sub)) {
            path = f.name + sub;
            return true;
        }
    }
    return false;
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
        // Without a type prefix the first component in order that has the action wins; "Door.Open"
        // considers only components whose type is named Door.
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
        // A binding's own argument beats the event's value: invoked with 0.5, a binding holding 3
        // passes 3 and one holding none passes 0.5.
        const bool fixed = !std::holds_alternative<std::monostate>(b.arg);
        engine.invokeAction(*c, *a, fixed ? b.arg : value);
    }
}

} // namespace qt
