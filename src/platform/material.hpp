// A material: a name from the scene's materials map and its main colour.
#pragma once

#include "platform/math.hpp"

#include <string>

namespace qt {

struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
};

} // namespace qt
