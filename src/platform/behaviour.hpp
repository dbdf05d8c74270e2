// Behaviour: a component with hooks. The engine calls them in the order of its frame (engine.hpp);
// each call runs under the dispatcher, so a ContentError ends that hook alone.
//
// Hook rules: onSpawn once when the object is first active in the hierarchy; onBegin once before
// the first onTick (objects made during a frame begin in the next one); an inactive object's
// behaviours get no hooks; a disabled behaviour gets none but onSpawn. Scheduled calls run
// whatever the flags say.
#pragma once

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/reflect_decl.hpp"

#include <string>

namespace qt {

class Collider;
class DebugDraw;
class Input;
struct Time;

class Behaviour : public Component {
  public:
    virtual void onSpawn() {}
    virtual void onBegin() {}
    /// Behaviours that do not override onTick / onPhysicsTick drop out of the per-frame lists after
    /// the first call, so idle behaviours cost nothing per frame.
    virtual void onTick() { tickOverridden_ = false; }
    virtual void onPhysicsTick() { physicsTickOverridden_ = false; }
    virtual void onOverlapBegin(Collider& /*other*/) {}
    virtual void onOverlapEnd(Collider& /*other*/) {}
    virtual void onPress() {}
    virtual void onDrag() {}
    virtual void onRelease() {}
    virtual void onUiClick() {}
    virtual void onUiHoverIn() {}
    virtual void onUiHoverOut() {}
    virtual void onDebugDraw(DebugDraw& /*draw*/) {}

    /// Active in the hierarchy and enabled: receives hooks now.
    bool isActiveAndEnabled() const;
    bool spawned() const { return spawned_; }
    bool begun() const { return begun_; }

  protected:
    // Conveniences over engine() for the logic.
    const Input& input() const;
    const Time& time() const;
    void log(std::string line) const;
    /// Ask for the public action `action` of this behaviour to be called once after `delay` seconds
    /// of game time. Requests are never merged. Precondition: `action` is registered for the type.
    void callLater(const std::string& action, float delay);

  private:
    friend class Engine;
    void onActivate() final;
    void onUiEvent(UiEvent e) final;
    bool spawned_ = false;
    bool begun_ = false;
    bool tickOverridden_ = true;
    bool physicsTickOverridden_ = true;
};

} // namespace qt
