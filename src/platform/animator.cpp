// Animator parameters.
#include "platform/animator.hpp"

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
    t.property("floats", [toJson](const Animator& a) { return toJson(a.floats()); })
        .property("bools", [toJson](const Animator& a) { return toJson(a.bools()); })
        .property("triggers", [toJson](const Animator& a) { return toJson(a.triggers()); });
}

} // namespace qt
