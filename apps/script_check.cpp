// Checking a script's lines against the build list and the type registry.
#include "script_check.hpp"

#include "script_session.hpp"
#include "subjects.hpp"

#include "content/content_scan.hpp"
#include "content/json_text.hpp"
#include "flow/progress.hpp"
#include "platform/closest_names.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qt::runner {

namespace {
const TypeInfo& componentType(const TypeRegistry& types, const std::string& type) {
    const TypeInfo* info = types.find(type);
    if (!info) throw RunFault{"unknown component type " + type + headHint(types, type)};
    return *info;
}

// What `set` writes: TYPE.FIELD or TYPE[N].FIELD of a component type that can be made, with the
// words the write itself would use.
void checkSetPath(const TypeRegistry& types, const std::string& text) {
    const std::vector<Json> path = splitPath(text);
    const std::string type = path.at(0).get<std::string>();
    const TypeInfo* info = types.find(type);
    if (!info || info->isRecord || !info->create)
        throw RunFault{"unknown component type " + type + headHint(types, type)};
    const std::size_t at = path.size() >= 2 && path[1].is_number() ? 2 : 1;
    const std::string field =
        path.size() > at && path[at].is_string() ? path[at].get<std::string>() : "";
    if (field != "enabled" && !info->findField(field) && !info->findProperty(field))
        throw RunFault{"unknown field path " + text + memberHint(*info, field)};
}

const ActionInfo& action(const TypeRegistry& types, const Command& c) {
    const auto dot = c.name.find('.');
    const std::string type = c.name.substr(0, dot), name = c.name.substr(dot + 1);
    const TypeInfo& info = componentType(types, type);
    const ActionInfo* a = info.findAction(name);
    if (!a) {
        std::vector<std::string> names;
        for (const auto& x : info.actions) names.push_back(x.name);
        throw RunFault{type + " has no public action " + name +
                       didYouMean(name, names, type + ".", "")};
    }
    return *a;
}
// A setting key that differs from one the game keeps only in case reads a key nothing writes:
// always a slip ("levelreached"). Other unknown keys are the scene's own.
void checkSettingKey(const std::string& key) {
    static const std::vector<std::string> kept{kSaveKey, kLevelReachedKey, "boolIsSet"};
    for (const std::string& k : kept)
        if (k != key && k.size() == key.size() &&
            std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            throw RunFault{"unknown setting key " + key + " (did you mean " + k + "?)"};
}
} // namespace

std::set<std::string> buildListIds(const GameFile& game, const Script& script) {
    std::set<std::string> ids;
    const bool namesObjects =
        std::any_of(script.commands.begin(), script.commands.end(),
                    [](const Command& c) { return !c.target.id.empty() || !c.subject.id.empty(); });
    if (!namesObjects) return ids;
    // Scanned, not parsed: a scene's document is never built whole. A file that cannot be read
    // gives no ids (its load says why).
    for (const SceneEntry& e : game.scenes) addSceneFileIds(e.path, ids);
    return ids;
}

ActionArg actionArgument(const ActionInfo& a, const std::string& name, bool hasArg,
                         const std::string& raw) {
    if (a.arg != ArgKind::None && !hasArg) throw RunFault{name + " needs an argument"};
    if (a.arg == ArgKind::None && hasArg) throw RunFault{name + " takes no argument"};
    if (!hasArg) return {};
    if (a.arg == ArgKind::String) {
        if (raw.front() != '"') return raw;
        try {
            return Json::parse(raw).get<std::string>();
        } catch (const Json::exception&) {
            throw RunFault{"bad string " + raw};
        }
    }
    char* end = nullptr;
    const double v = std::strtod(raw.c_str(), &end);
    if (end != raw.c_str() + raw.size() || !std::isfinite(v)) throw RunFault{"bad number " + raw};
    if (a.arg == ArgKind::Int) {
        if (v != std::floor(v) || v < INT32_MIN || v > INT32_MAX)
            throw RunFault{"bad integer " + raw};
        return int(v);
    }
    // Beyond a float's range the conversion would be undefined.
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw RunFault{"bad number " + raw + " (beyond a 32-bit float)"};
    return float(v);
}

void checkScript(const Script& script, const std::set<std::string>& ids,
                 const TypeRegistry& types) {
    // "id" or "id#N": the id must be one the scenes have (how many copies there will be is known
    // only as the run goes).
    auto object = [&](const std::string& ref) {
        if (ref.empty()) return;
        ObjectRef r;
        if (!parseObjectRef(ref, r) || !ids.count(r.id))
            throw RunFault{
                "unknown object @" + r.id +
                didYouMean(r.id, std::vector<std::string>(ids.begin(), ids.end()), "@", "")};
    };
    using K = Command::Kind;
    for (const Command& c : script.commands) {
        try {
            switch (c.kind) {
            case K::Press:
            case K::Move:
            case K::Tap:
            case K::Click:
            case K::Hover:
            case K::Unhover:
            case K::Turn:
            case K::Slide:
                object(c.target.id);
                break;
            case K::Call:
                object(c.target.id);
                (void)actionArgument(action(types, c), c.name, c.hasArg, c.arg);
                break;
            case K::Set:
                object(c.subject.id);
                checkSetPath(types, c.subject.path);
                break;
            case K::Setting:
                checkSettingKey(c.name);
                break;
            case K::Inspect:
            case K::Expect:
                if (c.subject.kind == Subject::Kind::Setting) checkSettingKey(c.subject.path);
                if (c.subject.kind != Subject::Kind::Object) break;
                object(c.subject.id);
                checkPath(types, splitPath(c.subject.path), c.subject.path);
                break;
            default:
                break;
            }
        } catch (const RunFault& e) {
            throw ScriptError(script.file, c.line, e.message);
        } catch (const SubjectError& e) {
            throw ScriptError(script.file, c.line, e.message);
        }
    }
}

} // namespace qt::runner
