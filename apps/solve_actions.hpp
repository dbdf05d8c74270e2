// The player's actions the solver tries from a state: those the level's behaviours declare (a
// tap on each block, a drag about each rotator's pivot by each sweep, the keys listened to, each
// slider handle to each limit, the level's own UI buttons). Each action is performed as runner
// script lines, so that it prints as a script.
#pragma once

#include "solve_world.hpp"

#include <functional>
#include <string>
#include <vector>

namespace qt::solve {

struct Action {
    std::string label; // what a designer reads: "tap @U3", "drag @Turn +90", "key Left"
    /// Perform it on the world (at the state it was listed for); returns the script lines it ran.
    std::function<std::string(World&)> perform;
};

/// The actions available now. The world must be at rest. `touchOnly` leaves out the keys: what
/// is left is what a phone player has (taps, drags, on-screen buttons).
std::vector<Action> listActions(World& world, bool touchOnly = false);

} // namespace qt::solve
