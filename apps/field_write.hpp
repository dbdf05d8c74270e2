// `set @id TYPE.FIELD VALUE`: one component field written as the inspector would, or a Slider's or
// Dropdown's value changed as a user's change would (its value-changed bindings fire).
#pragma once

#include "platform/engine.hpp"
#include "platform/reflect_json.hpp"

#include <string>

namespace qt::runner {

/// Write `value` into the field that `path` (TYPE.FIELD or TYPE[N].FIELD) names on `o`.
/// Slider.value and Dropdown.value are queued as the user's change of the next frame; any other
/// field is written at once. A value the field does not take leaves the field as it was. Throws
/// SubjectError (an unknown type or field, a missing component, a value of the wrong kind).
void writeField(Engine& engine, GameObject& o, const std::string& path, const Json& value);

} // namespace qt::runner
