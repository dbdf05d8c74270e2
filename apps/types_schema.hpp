// The JSON Schema (draft-07) of scene files, from the reflection table: an editor given it
// completes type and field names, shows each field's description and underlines what the loader
// would refuse.
#pragma once

#include "platform/reflect_json.hpp"

#include <string>
#include <vector>

namespace qt::types {

/// The schema. `clips` (may be empty) are the sound clips a clip field may name.
Json sceneSchema(const std::vector<const TypeInfo*>& types, const std::vector<std::string>& clips);

} // namespace qt::types
