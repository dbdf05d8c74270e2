// `quarterturn solve`: a breadth-first search over the whole world's state, with the real engine,
// for the shortest sequence of player actions that finishes a level; printed as a runner script.
#pragma once

#include "platform/math.hpp"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace qt::solve {

struct Options {
    std::filesystem::path content; // GAME.json or LEVEL.scene.json
    std::string scene;             // INDEX or NAME; empty: index 0
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 0;
    std::optional<Vec2> screen;
    long long maxStates = 20000;
    double maxSeconds = 300; // the time budget of the search, in real seconds
    bool firstOnly = false;  // stop at the first way to finish (no soft-lock report)
    bool touchOnly = false;  // no keys: taps, drags and on-screen buttons only
    std::optional<std::filesystem::path> out; // write the script here (else standard output)
};

/// Exit 0 with a solution, 1 when the level cannot be finished (or a cap came first without a
/// way), 2 on bad input or output that cannot be written, 128 + the signal when SIGINT or SIGTERM
/// stopped it (its temporary folder removed, no half-written --out left). On a terminal, a
/// progress line goes to `err` every few seconds.
int solve(const Options& options, std::ostream& out, std::ostream& err);

} // namespace qt::solve
