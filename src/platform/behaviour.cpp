// Behaviour conveniences over the engine.
#include "platform/behaviour.hpp"

#include "platform/engine.hpp"

namespace qt {

bool Behaviour::isActiveAndEnabled() const {
    return enabled && gameObject().activeInHierarchy() && gameObject().isLive();
}

const Input& Behaviour::input() const {
    return engine().input();
}
const Time& Behaviour::time() const {
    return engine().time();
}
void Behaviour::log(std::string line) const {
    engine().log().write(std::move(line));
}
void Behaviour::callLater(const std::string& action, float delay) {
    engine().scheduleCall(*this, action, delay);
}

} // namespace qt
