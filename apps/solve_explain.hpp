// Why the solver's answer is what it is: each drag labelled by the angle it leaves its pivot at,
// the path conditions that no explored state meets, and, when no way to finish is found, the
// level's goal volumes with what a check finds that keeps each from firing.
#pragma once

#include "platform/engine.hpp"
#include "platform/json_decl.hpp"

#include <set>
#include <string>
#include <vector>

namespace qt::solve {

/// "drag @Turn +90" becomes "drag @Turn +90 to [0, 90, 0]": the pivot's Euler angles as the
/// drag left them (come to rest). Other labels stay as they are.
std::string settledLabel(const std::string& label, const Engine& e);

/// The path conditions whose every condition held in some explored state.
class ConditionsMet {
  public:
    /// Take note of the conditions that hold in the world as it stands.
    void note(const Engine& e);
    Json json() const;
    /// Add what a forked try noted (its json()).
    void take(const Json& j);
    /// One line for each path condition of `e`'s managers never met: "GameManager
    /// pathConditions[2] "gate" (@Pivot at [0, 270, 0])".
    std::vector<std::string> neverMet(const Engine& e) const;

  private:
    std::set<std::string> met_; // "@Manager/2"
};

/// The volumes that end the level (a trigger whose animation loads a scene, or a loader on the
/// volume itself), each with what a check of the level as loaded finds about it.
std::vector<std::string> goalReport(const Engine& e);

} // namespace qt::solve
