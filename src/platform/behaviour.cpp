// Behaviour conveniences over the engine, and the lifecycle hooks it turns into onSpawn and onUi*.
#include "platform/behaviour.hpp"

#include "platform/engine.hpp"

namespace qt {

// Forwards a behaviour's requests for input, time, logging and delayed calls to its engine, and
// turns activation and UI events into hooks run through the engine's dispatcher. The first
// activation sets spawned_; UI events are dropped before that, and while the behaviour is disabled
// or its object inactive.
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

void Behaviour::onActivate() {
    if (spawned_) return;
    // Set before the dispatch, so an activation raised from inside onSpawn does not run the hook
    // again.
    spawned_ = true;
    engine().dispatch(*this, "onSpawn", [this] { onSpawn(); });
}

void Behaviour::onUiEvent(UiEvent e) {
    if (!spawned_ || !isActiveAndEnabled()) return;
    switch (e) {
    case UiEvent::Click:
        engine().dispatch(*this, "onUiClick", [this] { onUiClick(); });
        break;
    case UiEvent::HoverIn:
        engine().dispatch(*this, "onUiHoverIn", [this] { onUiHoverIn(); });
        break;
    case UiEvent::HoverOut:
        engine().dispatch(*this, "onUiHoverOut", [this] { onUiHoverOut(); });
        break;
    }
}

} // namespace qt
