// ready: one half of a two-volume gate.
#include "scripting/ready.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Clears any value saved in the scene, so only an entry during play counts.
void ready::onBegin() {
    isReady = false;
}

// Never cleared on exit: go::onTick polls this flag and may read it long after she has left.
void ready::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) isReady = true;
}

QT_TYPE_INFO(ready)

void ready::reflect(TypeBuilder<ready>& t) {
    t.doc("Remembers that the heroine has entered its volume");
    t.field(QT_FIELD(isReady)).doc("She has entered since the level began");
}

} // namespace qt
