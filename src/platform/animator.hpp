// Animator: float, bool and trigger parameters by name, and the enabled flag. The content
// animation controller (states, clips, events) plugs in through `controller`.
#pragma once

#include "platform/component.hpp"
#include "platform/reflect.hpp"

#include <map>
#include <memory>
#include <string>

namespace qt {

/// Plays content animation from the parameters; built by the content layer when a scene gives one.
class AnimationController {
  public:
    virtual ~AnimationController() = default;
    virtual void update(class Animator& a, float dt) = 0;
    virtual std::unique_ptr<AnimationController> clone() const = 0;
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
    int triggerCount(const std::string& n) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, int>& triggers() const { return triggerCounts_; }

    std::shared_ptr<AnimationController> controller;

    static void reflect(TypeBuilder<Animator>& t);

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> triggerCounts_;
    std::map<std::string, bool> pendingTriggers_;
};

} // namespace qt
