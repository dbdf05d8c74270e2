// Which blocks of a loaded scene are one step apart: their walk points a block's width apart
// along a row (level, or one up or down as on a stair), as they stand or once the pivots that
// carry them have turned by quarter turns. What `connect` links.
#pragma once

#include <utility>
#include <vector>

namespace qt {
class Engine;
class Walkable;
} // namespace qt

namespace qt::runner {

/// Every unordered pair of blocks (each placed, with an id) that are one step apart in some
/// arrangement, in scene order of the first block, then of the second.
std::vector<std::pair<const Walkable*, const Walkable*>> stepPairs(const Engine& e);

} // namespace qt::runner
