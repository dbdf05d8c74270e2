// The rules of `quarterturn check`, one family per file: names that resolve to nothing
// (check_names.cpp), the walk graph and its conditions (check_walk_graph.cpp), the heroine, tags
// and trigger volumes (check_heroine.cpp).
#pragma once

#include "check_findings.hpp"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace qt::check {

/// What the rules know besides the scene itself.
struct SceneSetup {
    /// The game's sounds folder; empty when the content has none (then clips are not checked).
    std::filesystem::path soundsDir;
    /// The scene names of the build list, in order; empty for a scene file checked alone.
    std::vector<std::string> buildList;
};

/// The sound clips in `dir` (each .ogg or .wav by its stem), sorted; none when it cannot be read.
std::vector<std::string> clipNames(const std::filesystem::path& dir);

/// Mesh names, sound clips, animator parameters and scene indices that name nothing.
void checkNames(const Engine& e, const SceneSetup& setup, Findings& out);
/// Connections and the path conditions and watchers that switch them.
void checkWalkGraph(const Engine& e, Findings& out);
/// The heroine's standing block, the tags triggers compare and the volumes she can reach.
void checkHeroine(const Engine& e, Findings& out);

/// The objects that turn by quarter turns (pivots of the manager and the rotators, condition
/// objects), each once, in scene order.
std::vector<const Transform*> turningObjects(const Engine& e);
/// The nearest of `t` and its ancestors that is in `turning`, or nullptr.
const Transform* turningAncestor(const Transform* t, const std::set<const Transform*>& turning);
/// Every rotation of a cube onto itself: the 24 orientations whole quarter turns reach.
const std::vector<Quat>& quarterTurns();

} // namespace qt::check
