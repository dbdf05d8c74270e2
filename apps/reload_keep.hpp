// What a live reload keeps of the play so far, where the reloaded file still has those objects:
// the block the heroine stands on (she is put on it) and how the pivots stand (each by its id, at
// the nearest whole quarter turn). R still restarts the level from the file: it is a load, not a
// reload.
#pragma once

#include "platform/math.hpp"

#include <string>
#include <utility>
#include <vector>

namespace qt {
class Engine;
} // namespace qt

namespace qt::runner {

struct PlayState {
    std::string block; // id of the heroine's block; "" when she stands on none (or it has none)
    std::vector<std::pair<std::string, Quat>> turns; // turning objects' local rotations, by id
};

/// The state of the level running in `e`.
PlayState keepPlay(const Engine& e);
/// Put what `s` kept back into the level now loaded in `e` (before its first frame).
void restorePlay(Engine& e, const PlayState& s);

} // namespace qt::runner
