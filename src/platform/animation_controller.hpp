// Content animation: the state machine an Animator may carry in the scene file, and its codec.
//
// Scene-file format (field "controller" of an Animator; null or absent: no controller):
//
//   "controller": {
//     "initial": "Idle",                          // optional; default: the first state listed
//     "states": {                                 // at least one
//       "Idle": {"clip": "idle"},                 // "clip" optional (a state that only waits)
//       "Fall": {"clip": "fall", "speed": 1.0}    // "speed" multiplies game time [1]
//     },
//     "transitions": [                            // checked in list order; the first that holds
//       {"from": "Idle", "to": "Fall", "trigger": "quake"},          //   fires, one per frame
//       {"from": "*", "to": "Idle", "bool": "walking", "equals": false},
//       {"from": "Idle", "to": "Run", "float": "Blend", "greater": 0.5, "less": 2},
//       {"from": "Fall", "to": "Idle", "exitTime": true}
//     ],
//     "clips": {
//       "fall": {
//         "length": 2.0,                          // optional; default: the last key or event
//         "loop": false,                          // [false]
//         "tracks": [
//           {"path": "Child/Sub", "property": "localPosition", "keys": [[0, [0,0,0]], [2,
//           [0,-3,0]]]},
//           {"path": "", "property": "localEuler", "keys": [[0, [0,0,0]], [1, [0,90,0]]]},
//           {"property": "localScale", "keys": [[0, [1,1,1]]]}
//         ],
//         "events": [{"time": 1.5, "action": "goNext.NextScene"}, {"time": 2, "action":
//                    "Animator.SetTrigger", "arg": "landed"}]
//       }
//     }
//   }
//
// Conditions of one transition all have to hold: "trigger" (pending; consumed when the
// transition fires), "bool" with "equals" [true], "float" with "greater" and/or "less" (strict),
// "exitTime": true (the state has played its clip's whole length; a state without a clip at
// once) or a number of seconds in the state. A transition needs at least one condition. "from":
// "*" is any state but the target itself, so a "*" transition never restarts the state it leads
// to (its trigger stays pending).
//
// Tracks: "path" names a descendant by child names from the animated object ("" or absent: the
// object itself; each step takes the first child of that name); "property" is "localPosition",
// "localEuler" (degrees, interpolated per component) or "localScale"; keys [time, [x, y, z]] with
// increasing times, interpolated linearly, held before the first and after the last. Events call
// a public action ("Type.Action", or "Action" on whichever component has it) on the animated
// object when the state's time passes their time, with the optional "arg".
//
// Timing, per frame (the engine's animation step, after tweens): the state's time advances by
// dt × speed; the events it passed fire; its clip's pose at that time is written; then the first
// transition that holds enters its target at time 0, whose events at 0 fire and whose pose at 0 is
// written at once. A looping clip
// writes its pose every frame and fires its events on every pass. A non-looping clip writes until
// it has written its last pose once and then leaves the transforms to the logic, so that a
// finished cutscene does not pin what it moved. The initial state is entered at the first update.
// A copy of the Animator (template instantiation) starts its controller afresh.
#pragma once

#include "platform/animation_clip.hpp"
#include "platform/animator.hpp"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qt {

struct AnimationTransition {
    int from = -1; // state index; -1 for "*"
    int to = 0;
    std::string trigger;
    std::string boolName;
    bool boolEquals = true;
    std::string floatName;
    std::optional<float> greater, less;
    bool exitAtClipEnd = false;
    std::optional<double> exitAfter; // seconds in the state
};

struct AnimationState {
    std::string name;
    int clip = -1; // index into clips, -1 for none
    double speed = 1;
};

/// The immutable part, shared between copies.
struct AnimationGraph {
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    std::vector<AnimationClip> clips;
    int initial = 0;
    int findState(const std::string& name) const;
};

/// Load a controller definition. Throws through `c` on a fault.
std::shared_ptr<const AnimationGraph> loadAnimationGraph(const Json& j, LoadContext& c);

class StateMachineController final : public AnimationController {
  public:
    explicit StateMachineController(std::shared_ptr<const AnimationGraph> graph)
        : graph_(std::move(graph)) {}

    void update(Animator& a, float dt) override;
    std::unique_ptr<AnimationController> clone() const override;
    std::string stateName() const override;
    double stateTime() const override { return time_; }
    bool play(Animator& a, const std::string& state) override;
    /// The graph as the scene file gives it (what inspect shows).
    Json describe() const;

    const AnimationGraph& graph() const { return *graph_; }

  private:
    void enter(int state);
    bool holds(const AnimationTransition& t, const Animator& a) const;
    /// Fire the events the state's time has passed; false when an event changed the state.
    bool fireEvents(Animator& a);
    void writePose(Animator& a);

    std::shared_ptr<const AnimationGraph> graph_;
    bool started_ = false;
    int state_ = 0;
    double time_ = 0;
    double firedUpTo_ = -1; // events up to this state time have fired
    bool inUpdate_ = false;
    bool holdTime_ = false;   // entered by play(): the next update starts from 0
    bool poseDone_ = false;   // a finished non-looping clip has written its last pose
    std::uint64_t epoch_ = 0; // bumped at every state entry
    std::set<std::string> reportedPaths_;
};

template <> struct KindOf<std::shared_ptr<AnimationController>> {
    static const ValueKind& kind(); // "animation controller"
};

} // namespace qt
