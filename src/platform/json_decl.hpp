// The JSON type's name, for declarations that pass JSON along without reading it.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace qt {

using Json = nlohmann::ordered_json;

} // namespace qt
