// What inspect and expect read: objects by path, settings, scene, time, app, mixer, quality.
#pragma once

#include "script.hpp"

#include "content/scene_file.hpp"
#include "platform/engine.hpp"

#include <set>
#include <string>
#include <vector>

namespace qt::runner {

/// A subject the script names that does not exist (unknown @id, unknown field path): exit 2.
struct SubjectError {
    std::string message;
};

/// "Type.field[2].sub" → ["Type", "field", 2, "sub"] (indices as numbers). Throws SubjectError
/// for unbalanced brackets or an index that is not a count.
std::vector<Json> splitPath(const std::string& path);
/// Check what a path can be checked for without an object: its first step names an object path
/// every object has or a component type, and a type's field step (after an optional [N]) one of
/// its fields (`text` is the path as written, for the message). Throws SubjectError.
void checkPath(const TypeRegistry& types, const std::vector<Json>& path, const std::string& text);

/// " (did you mean ...?)" for an unknown first step of a path (a built-in path or a type), or "".
std::string headHint(const TypeRegistry& types, const std::string& head);
/// " (did you mean TYPE.f?)" for an unknown field or property `name` of `info`, or "".
std::string memberHint(const TypeInfo& info, const std::string& name);

/// The current value of a subject. `knownIds` are ids that objects of this run's scenes had: such
/// an object that is gone reads `exists` false and every other path null. Throws SubjectError.
Json readSubject(Engine& engine, const Subject& s, const std::set<std::string>& knownIds);

/// The object a script names ("id" or "id#N", without '@'), or nullptr when none is live.
GameObject* findObject(const Engine& engine, const std::string& ref);
/// The `nth` (from 0) component of type `info` on `o`, or nullptr.
Component* componentOf(const GameObject& o, const TypeInfo* info, std::size_t nth);
/// Where a tap on `o` aims in the world: the walk point of a component that offers
/// "walkPoint" (a block), else the object's position.
Vec3 aimPoint(const GameObject& o);

/// The whole of an object, as `inspect @id` prints it.
Json objectSnapshot(const GameObject& o);

/// Does `actual OP expected` hold (`~=` within `tolerance`)?
bool compare(const Json& actual, Op op, const Json& expected, double tolerance);

} // namespace qt::runner
