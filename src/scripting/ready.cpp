// ready: one half of a two-volume gate.
#include "scripting/ready.hpp"

#include "platform/tags.hpp"

namespace qt {

void ready::onBegin() {
    isReady = false;
}

void ready::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isReady = true;
}

void ready::reflect(TypeBuilder<ready>& t) {
    t.field("isReady", &ready::isReady);
}

} // namespace qt
