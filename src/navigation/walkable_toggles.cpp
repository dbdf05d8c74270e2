// The walkable toggles; an index outside the block's list is a content error of that hook.
#include "navigation/walkable_toggles.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Two trigger volumes write the state of one connection through Walkable::setPathActive. The
// opening one closes its connection in onBegin, so it stays shut until a collider tagged Player
// enters; the closing one has no start-up step and leaves the connection as it was loaded until
// then. Neither reacts when the probe leaves, so a write stands until some component makes
// another.
void enableWalkable::onBegin() {
    walk->setPathActive(walkNumber, false, *this);
}

void enableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, true, *this);
}

QT_TYPE_INFO(enableWalkable)

void enableWalkable::reflect(TypeBuilder<enableWalkable>& t) {
    t.doc("Opens one connection when the heroine enters its volume; closed from the start until "
          "then");
    t.field(QT_FIELD(walk))
        .doc("The block that owns the connection")
        .field(QT_FIELD(walkNumber))
        .doc("Index into the block's possiblePaths");
}

void disableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, false, *this);
}

QT_TYPE_INFO(disableWalkable)

void disableWalkable::reflect(TypeBuilder<disableWalkable>& t) {
    t.doc("Closes one connection when the heroine enters its volume");
    t.field(QT_FIELD(walk))
        .doc("The block that owns the connection")
        .field(QT_FIELD(walkNumber))
        .doc("Index into the block's possiblePaths");
}

} // namespace qt
