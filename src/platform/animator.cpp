// Animator parameters, the controller field and the Animator's public actions.
#include "platform/animator.hpp"

#include "platform/animation_controller.hpp"
#include "platform/handle.hpp"

namespace qt {

float Animator::getFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::getBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(const std::string& n) {
    ++triggerCounts_[n];
    pendingTriggers_[n] = true;
}

int Animator::triggerCount(const std::string& n) const {
    auto it = triggerCounts_.find(n);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::play(const std::string& state) {
    if (!controller)
        throw ContentError("Animator.Play " + state + ": the Animator has no controller");
    if (!controller->play(*this, state))
        throw ContentError("Animator.Play: the controller has no state \"" + state + "\"");
}

void Animator::copyExtraFrom(const Component& src) {
    const auto& a = static_cast<const Animator&>(src);
    controller =
        a.controller ? std::shared_ptr<AnimationController>(a.controller->clone()) : nullptr;
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    auto toJson = [](const auto& m) {
        Json j = Json::object();
        for (const auto& [k, v] : m) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                j[k] = floatJson(v);
            else
                j[k] = v;
        }
        return j;
    };
    t.field("controller", &Animator::controller)
        .property("state",
                  [](const Animator& a) {
                      return a.controller ? Json(a.controller->stateName()) : Json(nullptr);
                  })
        .property("stateTime",
                  [](const Animator& a) {
                      return a.controller ? floatJson(float(a.controller->stateTime()))
                                          : Json(nullptr);
                  })
        .property("floats", [toJson](const Animator& a) { return toJson(a.floats()); })
        .property("bools", [toJson](const Animator& a) { return toJson(a.bools()); })
        .property("triggers", [toJson](const Animator& a) { return toJson(a.triggers()); })
        .action("SetTrigger", &Animator::setTrigger)
        .action("ResetTrigger", &Animator::resetTrigger)
        .action("Play", &Animator::play);
}

} // namespace qt
