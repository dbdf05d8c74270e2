// Pointer and keyboard input for one frame. A driver (the runner, the player) sets the raw state
// before each frame; the engine derives the went-down-this-frame edges at the frame's input step.
#pragma once

#include "platform/math.hpp"

#include <optional>
#include <set>
#include <string>

namespace qt {

class Input {
  public:
    // ---- What the logic reads ----
    /// The primary pointer (mouse button or first touch) went down in this frame.
    bool pointerDown() const { return pointerDown_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerUp() const { return pointerUp_; }
    /// Pointer position in screen pixels, origin bottom left, y up.
    Vec2 pointerPosition() const { return position_; }
    /// "Mouse X" / "Mouse Y": the driver's override if set, else the pointer movement × 0.1.
    float axis(const std::string& name) const;
    bool keyDown(const std::string& key) const { return down_.count(key) != 0; }
    bool keyHeld(const std::string& key) const { return held_.count(key) != 0; }
    /// A key has gone down since the app started (scene loads keep it): the player has a
    /// keyboard, so hints may name keys.
    bool keyboardUsed() const { return keyboardUsed_; }

    // ---- What a driver sets (takes effect at the next frame's input step) ----
    void setPointer(Vec2 position, bool held) {
        rawPosition_ = position;
        rawHeld_ = held;
    }
    void setPointerPosition(Vec2 position) { rawPosition_ = position; }
    void setPointerHeld(bool held) { rawHeld_ = held; }
    void setAxisOverride(std::optional<Vec2> axes) { axisOverride_ = axes; }
    void setKey(const std::string& key, bool held);
    bool rawPointerHeld() const { return rawHeld_; }
    Vec2 rawPointerPosition() const { return rawPosition_; }
    const std::set<std::string>& rawKeys() const { return rawKeys_; }
    std::optional<Vec2> axisOverride() const { return axisOverride_; }

    /// Frame input step: latch the raw state and derive this frame's edges.
    void beginFrame();

  private:
    Vec2 rawPosition_{0, 0};
    bool rawHeld_ = false;
    std::set<std::string> rawKeys_;
    std::optional<Vec2> axisOverride_;

    Vec2 position_{0, 0};
    Vec2 delta_{0, 0};
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    std::set<std::string> held_, down_;
    bool first_ = true;
    bool keyboardUsed_ = false;
};

} // namespace qt
