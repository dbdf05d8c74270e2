// ready: one half of a two-volume gate.
#include "scripting/ready.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void ready::onBegin() {
    isReady = false;
}

void ready::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isReady = true;
}

QT_TYPE_INFO(ready)

void ready::reflect(TypeBuilder<ready>& t) {
    t.field(QT_FIELD(isReady));
}

} // namespace qt
