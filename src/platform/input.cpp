// Input edges: a key or the pointer "went down" in the frame whose latch first sees it held.
#include "platform/input.hpp"

namespace qt {

float Input::axis(const std::string& name) const {
    if (name == "Mouse X") return axisOverride_ ? axisOverride_->x : delta_.x * 0.1f;
    if (name == "Mouse Y") return axisOverride_ ? axisOverride_->y : delta_.y * 0.1f;
    return 0.0f;
}

void Input::setKey(const std::string& key, bool held) {
    if (held)
        rawKeys_.insert(key);
    else
        rawKeys_.erase(key);
}

void Input::beginFrame() {
    delta_ = first_ ? Vec2(0, 0) : rawPosition_ - position_;
    first_ = false;
    position_ = rawPosition_;
    pointerDown_ = rawHeld_ && !pointerHeld_;
    pointerUp_ = !rawHeld_ && pointerHeld_;
    pointerHeld_ = rawHeld_;
    down_.clear();
    for (const auto& k : rawKeys_)
        if (!held_.count(k)) down_.insert(k);
    held_ = rawKeys_;
    keyboardUsed_ = keyboardUsed_ || !down_.empty();
}

} // namespace qt
