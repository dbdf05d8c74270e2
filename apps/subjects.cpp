// Reading subjects and comparing values.
#include "subjects.hpp"

#include "platform/audio.hpp"
#include "platform/closest_names.hpp"
#include "platform/transform.hpp"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace qt::runner {

// Names become JSON strings and indices become JSON numbers, and callers tell the two apart by
// that type alone. "Animator[1].bools.open" gives "Animator", 1, "bools", "open". An empty path
// gives an empty list.
std::vector<Json> splitPath(const std::string& path) {
    std::vector<Json> out;
    std::string cur;
    auto flush = [&] {
        // Empty names are dropped, which is what lets a "." follow a "]": in "a[0].b" nothing has
        // gathered between the two. It also means "a..b" reads like "a.b".
        if (!cur.empty()) out.push_back(cur);
        cur.clear();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.') {
            flush();
        } else if (c == '[') {
            // The name before the bracket must go out first, so that "list[2]" yields "list" and
            // then 2.
            flush();
            const auto close = path.find(']', i);
            if (close == std::string::npos) throw SubjectError{"unbalanced [ in path " + path};
            const std::string n = path.substr(i + 1, close - i - 1);
            if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos)
                throw SubjectError{"bad index [" + n + "] in path " + path};
            std::size_t index = 0;
            // Only digits get this far, so a failure here can only mean that the number does not
            // fit a size_t. Signs and spaces were turned away above.
            if (std::from_chars(n.data(), n.data() + n.size(), index).ec != std::errc())
                throw SubjectError{"index [" + n + "] too large in path " + path};
            out.push_back(index);
            // Leaves i on the bracket; the loop's own increment then steps past it.
            i = close;
        } else {
            cur += c;
        }
    }
    flush();
    return out;
}

namespace {

// Goes through the same codec as reflected Vec3 fields, so a built-in position and a component's
// vector have the same JSON shape.
Json vec(Vec3 v) {
    return FieldCodec<Vec3>::dump(v);
}

// The paths every object has, besides its components' types.
using BuiltInRead = Json (*)(const GameObject&);
// These names are looked up before the types, so a component type that shared one of them could
// not be reached by path.
const std::pair<std::string_view, BuiltInRead> kBuiltIns[] = {
    {"active", [](const GameObject& o) -> Json { return o.activeSelf(); }},
    {"activeInHierarchy", [](const GameObject& o) -> Json { return o.activeInHierarchy(); }},
    {"exists", [](const GameObject&) -> Json { return true; }},
    {"name", [](const GameObject& o) -> Json { return o.name; }},
    {"tag", [](const GameObject& o) -> Json { return o.tag; }},
    {"layer", [](const GameObject& o) -> Json { return o.layer; }},
    {"parent",
     [](const GameObject& o) -> Json {
         const Transform* p = o.transform().parent();
         return p ? objectJson(&p->gameObject()) : Json(nullptr);
     }},
    {"position", [](const GameObject& o) { return vec(o.transform().position()); }},
    {"localPosition", [](const GameObject& o) { return vec(o.transform().localPosition()); }},
    {"euler", [](const GameObject& o) { return vec(o.transform().eulerAngles()); }},
    {"localEuler", [](const GameObject& o) { return vec(o.transform().localEulerAngles()); }},
    {"localScale", [](const GameObject& o) { return vec(o.transform().localScale()); }},
    {"childCount", [](const GameObject& o) -> Json { return o.transform().childCount(); }},
};

// A null result tells callers to try the name as a component type instead.
BuiltInRead builtIn(std::string_view name) {
    for (const auto& [n, read] : kBuiltIns)
        if (n == name) return read;
    return nullptr;
}

// What may stand first in a path: the built-in paths and every type with fields.
std::vector<std::string> pathHeads(const TypeRegistry& types) {
    std::vector<std::string> out;
    for (const auto& [n, read] : kBuiltIns) out.emplace_back(n);
    // Records are left out because checkPath and readSubject refuse them as a path's head, and a
    // hint should not suggest one.
    for (const TypeInfo* t : types.types())
        if (!t->isRecord) out.push_back(t->name);
    return out;
}

std::vector<std::string> memberNames(const TypeInfo& info) {
    // "enabled" is not taken from the reflected fields: componentJson adds it by hand, so it is
    // added by hand here too.
    std::vector<std::string> out{"enabled"};
    for (const auto& f : info.fields) out.push_back(f.name);
    for (const auto& p : info.properties) out.push_back(p.name);
    return out;
}

} // namespace

std::string headHint(const TypeRegistry& types, const std::string& head) {
    return didYouMean(head, pathHeads(types), "", "");
}

std::string memberHint(const TypeInfo& info, const std::string& name) {
    return didYouMean(name, memberNames(info), info.name + ".", "");
}

// Checks the names without needing an object: the head, and the member right after a type.
// Anything deeper depends on the value and is left to the walk in readSubject. After a built-in
// head nothing more is checked here.
void checkPath(const TypeRegistry& types, const std::vector<Json>& path, const std::string& text) {
    if (path.empty()) return;
    if (!path[0].is_string()) throw SubjectError{"unknown field path " + text};
    const std::string head = path[0].get<std::string>();
    if (builtIn(head)) return;
    const TypeInfo* info = types.find(head);
    if (!info || info->isRecord)
        throw SubjectError{"unknown field path " + text + " (no type " + head + ")" +
                           headHint(types, head)};
    // TYPE.FIELD or TYPE[N].FIELD
    const std::size_t at = path.size() >= 2 && path[1].is_number() ? 2 : 1;
    // In "Wheel.speed" the member stands at 1, in "Wheel[1].speed" at 2. A type with no member
    // after it passes.
    if (path.size() > at && path[at].is_string()) {
        const std::string f = path[at].get<std::string>();
        if (f != "enabled" && !info->findField(f) && !info->findProperty(f))
            throw SubjectError{"unknown field path " + text + memberHint(*info, f)};
    }
}

namespace {

Json componentJson(const Component& c) {
    const TypeInfo* info = c.typeInfo();
    Json j = Json::object();
    j["type"] = std::string(c.typeName());
    j["enabled"] = c.enabled;
    if (info && info->constSelf) {
        // The reflected members are merged beside "type" and "enabled" rather than nested, so a
        // path can name a field straight after its type. A component without constSelf shows only
        // those two keys.
        Json body = dumpObject(*info, info->constSelf(&c));
        for (auto it = body.begin(); it != body.end(); ++it) j[it.key()] = it.value();
    }
    return j;
}

} // namespace

GameObject* findObject(const Engine& engine, const std::string& ref) {
    ObjectRef r;
    if (!parseObjectRef(ref, r)) return nullptr; // checked when the script was read
    // An nth of 1 is the plain lookup by id, whereas componentOf counts from 0.
    return r.nth == 1 ? engine.findById(r.id) : engine.findById(r.id, r.nth);
}

// Matches the exact type info, and counts down only on a match, because && skips the decrement
// otherwise. With nth 1, the first match lowers it to 0 and the second is returned. Null means too
// few matches. `info` must not be null, or components without type info would count as matches.
Component* componentOf(const GameObject& o, const TypeInfo* info, std::size_t nth) {
    for (const auto& c : o.components())
        if (c->typeInfo() == info && nth-- == 0) return c.get();
    return nullptr;
}

// The first component, in component order, that has a "walkPoint" property decides; without one it
// is the object's world position.
Vec3 aimPoint(const GameObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || !info->constSelf) continue;
        if (const PropertyInfo* p = info->findProperty("walkPoint")) {
            const Json v = readProperty(*p, info->constSelf(c.get()));
            // Relies on the property reading as a list of at least three numbers.
            return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        }
    }
    return o.transform().position();
}

Json objectSnapshot(const GameObject& o) {
    Json j = Json::object();
    // Every key listed here must exist in kBuiltIns: the lookup result is called without a null
    // test.
    for (const char* k : {"name", "tag", "layer", "active", "activeInHierarchy", "parent",
                          "position", "euler", "localPosition", "localEuler", "localScale"})
        j[k] = builtIn(k)(o);
    Json comps = Json::array();
    for (const auto& c : o.components()) comps.push_back(componentJson(*c));
    j["components"] = comps;
    return j;
}

// Kinds other than Object are answered straight from the engine. For an object, the path's head
// picks a starting value and the remaining segments walk down into its JSON. Null stands for a
// value that is absent though its path is acceptable; SubjectError is for a path or id that names
// nothing.
Json readSubject(Engine& engine, const Subject& s, const std::set<std::string>& knownIds) {
    using K = Subject::Kind;
    switch (s.kind) {
    case K::Setting: {
        auto v = engine.settings().get(s.path);
        return v ? Json(*v) : Json(nullptr);
    }
    case K::SceneIndex:
        return engine.activeSceneIndex();
    case K::SceneName:
        return engine.activeSceneName();
    case K::TimeScale:
        return floatJson(engine.time().timeScale);
    case K::AppQuit:
        return engine.quitRequested();
    case K::AppOpened:
        return engine.app().lastOpenedUrl().empty() ? Json(nullptr)
                                                    : Json(engine.app().lastOpenedUrl());
    case K::MixerVolume: {
        const std::optional<float> v = masterVolume(engine);
        return v ? floatJson(*v) : Json(nullptr);
    }
    case K::Quality:
        return engine.app().qualityLevel();
    case K::Log:
    case K::NoLog:
    case K::LogCount:
    case K::Frame: // read by the session, which holds the log window and the host's step
        return nullptr;
    case K::Object:
        break;
    }
    GameObject* o = findObject(engine, s.id);
    // Split before the object is tested, so a malformed path throws even when the object is gone.
    const std::vector<Json> path = splitPath(s.path);
    if (!o) {
        ObjectRef ref;
        parseObjectRef(s.id, ref);
        // An id seen before belongs to an object that has since gone; any other id is taken as a
        // mistake in the script.
        if (!knownIds.count(ref.id)) throw SubjectError{"unknown object @" + ref.id};
        // Only a bare "exists" answers false for a gone object; other valid paths read as null.
        if (path.size() == 1 && path[0] == "exists") return false;
        // Still check the path names something, so a typo is not mistaken for a gone object.
        checkPath(engine.types(), path, s.path);
        return nullptr;
    }
    if (path.empty()) return objectSnapshot(*o);
    if (!path[0].is_string()) throw SubjectError{"unknown field path " + s.path};
    const std::string head = path[0].get<std::string>();
    const BuiltInRead read = builtIn(head);
    const bool found = read != nullptr;
    Json cur = found ? read(*o) : Json(nullptr);
    std::size_t at = 1;
    std::size_t fieldAt = 1; // where a component's field name stands in the path
    if (!found) {
        const TypeInfo* info = engine.types().find(head);
        if (!info || info->isRecord)
            throw SubjectError{"unknown field path " + s.path + " (no type " + head + ")" +
                               headHint(engine.types(), head)};
        // TYPE[N] is the Nth component of that type (from 0); TYPE alone the first.
        std::size_t nth = 0;
        // A number right after a type chooses the component, not an element: "Wheel[1].speed" sets
        // nth to 1 and starts the walk at 2. After a built-in, as in "position[0]", the number is
        // left for the walk.
        if (path.size() >= 2 && path[1].is_number()) {
            nth = path[1].get<std::size_t>();
            at = fieldAt = 2;
        }
        const Component* comp = componentOf(*o, info, nth);
        if (!comp) {
            // The type exists but this object lacks it: the path is valid, the value absent.
            checkPath(engine.types(), path, s.path);
            return nullptr;
        }
        cur = componentJson(*comp);
        // The path has already named the type; only the snapshot needs to spell it out.
        cur.erase("type");
    }
    for (; at < path.size(); ++at) {
        const Json& seg = path[at];
        if (seg.is_number()) {
            if (!cur.is_array()) {
                // Null carries on down the path, so a member of an unset value reads as null
                // instead of failing.
                if (cur.is_null()) return nullptr;
                throw SubjectError{"unknown field path " + s.path + " (not a list)"};
            }
            const auto i = seg.get<std::size_t>();
            // An index past the end counts as absent, not as an error, since a list's length may
            // change during play.
            if (i >= cur.size()) return nullptr;
            // The element lives inside cur, so it is copied out before cur is overwritten.
            Json next = cur[i];
            cur = std::move(next);
        } else {
            const std::string k = seg.get<std::string>();
            if (cur.is_null()) return nullptr;
            if (!cur.is_object()) {
                // x, y, z (r, g, b, a) of a vector
                static const std::string names = "xyzw";
                // A letter's place in "xyzw" is its index: "position.y" reads element 1.
                // "position.w" would need element 3 of a list of three, so it falls through to the
                // error.
                if (cur.is_array() && k.size() == 1 && names.find(k[0]) != std::string::npos &&
                    names.find(k[0]) < cur.size()) {
                    Json next = cur[names.find(k[0])];
                    cur = std::move(next);
                    continue;
                }
                throw SubjectError{"unknown field path " + s.path};
            }
            if (!cur.contains(k)) {
                // Animator parameters never set read as their defaults.
                if (!found && head == "Animator" && at == fieldAt + 1 &&
                    path[fieldAt].is_string()) {
                    // Applies only to the segment right after the member: in "Animator.bools.open"
                    // fieldAt is 1 and "open" stands at 2. Deeper or other missing keys still
                    // throw.
                    const std::string m = path[fieldAt].get<std::string>();
                    if (m == "floats" || m == "triggers") return 0;
                    if (m == "bools") return false;
                }
                throw SubjectError{"unknown field path " + s.path};
            }
            Json next = cur[k];
            cur = std::move(next);
        }
    }
    return cur;
}

namespace {
// The tolerance is absolute and its limit included. Lists must have equal length and match element
// by element, at any depth. Everything else, objects included, must be exactly equal, so numbers
// inside an object get no tolerance.
bool approx(const Json& a, const Json& b, double tol) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!approx(a[i], b[i], tol)) return false;
        return true;
    }
    return a == b;
}
} // namespace

bool compare(const Json& actual, Op op, const Json& expected, double tolerance) {
    switch (op) {
    case Op::Eq:
        return actual == expected;
    case Op::Ne:
        return actual != expected;
    case Op::Approx:
        return approx(actual, expected, tolerance);
    default:
        break;
    }
    // Order is defined for numbers only. An absent value (null) therefore fails Lt and Ge alike,
    // and one failing does not mean the other holds.
    if (!actual.is_number() || !expected.is_number()) return false;
    const double a = actual.get<double>(), b = expected.get<double>();
    switch (op) {
    case Op::Lt:
        return a < b;
    case Op::Le:
        return a <= b;
    case Op::Gt:
        return a > b;
    case Op::Ge:
        return a >= b;
    default:
        return false;
    }
}

} // namespace qt::runner
