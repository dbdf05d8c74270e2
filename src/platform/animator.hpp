// Animator: float, bool and trigger parameters by name, and the enabled flag. The content
// animation controller (states, clips, events; animation_controller.hpp) plugs in through
// `controller`, loaded from the scene file's "controller" field.
#pragma once

#include "platform/component.hpp"
#include "platform/reflect_decl.hpp"

#include <map>
#include <memory>
#include <string>

namespace qt {

class Animator;

/// Plays content animation from the parameters; loaded with the scene when it gives one.
class AnimationController {
  public:
    virtual ~AnimationController() = default;
    /// Advance by `dt` seconds of game time (the engine calls it once a frame while the Animator
    /// is enabled on an active object).
    virtual void update(Animator& a, float dt) = 0;
    /// A copy of the definition that starts afresh (template copies do not inherit the state).
    virtual std::unique_ptr<AnimationController> clone() const = 0;
    /// The current state (the initial one before the first update).
    virtual std::string stateName() const = 0;
    /// Seconds played in the current state.
    virtual double stateTime() const = 0;
    /// Enter `state` at its start now; false when the controller has no such state.
    virtual bool play(Animator& a, const std::string& state) = 0;
    /// A short summary for inspect.
};

class Animator final : public Component {
    QT_COMPONENT(Animator)
    void setFloat(const std::string& n, float v) { floats_[n] = v; }
    float getFloat(const std::string& n) const;
    void setBool(const std::string& n, bool v) { bools_[n] = v; }
    bool getBool(const std::string& n) const;
    /// Fire a trigger: counted for inspection, and held until the controller consumes it.
    void setTrigger(const std::string& n);
    void resetTrigger(const std::string& n) { pendingTriggers_.erase(n); }
    /// Consume a pending trigger (for the controller).
    bool consumeTrigger(const std::string& n) { return pendingTriggers_.erase(n) != 0; }
    bool triggerPending(const std::string& n) const { return pendingTriggers_.count(n) != 0; }
    int triggerCount(const std::string& n) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, int>& triggers() const { return triggerCounts_; }

    /// Jump to a state of the controller (an action, for events and buttons).
    /// Precondition: the controller has that state (else a ContentError).
    void play(const std::string& state);

    std::shared_ptr<AnimationController> controller;

    void copyExtraFrom(const Component& src) override;

    static void reflect(TypeBuilder<Animator>& t);

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggerCounts_;
    std::map<std::string, bool> pendingTriggers_;
};

/// The frame's animation pass, after the tweens: each enabled Animator with a controller on an
/// active object advances it by the frame's time, under the dispatcher (hook "animation").
void animationPhase(Engine& engine);

} // namespace qt
