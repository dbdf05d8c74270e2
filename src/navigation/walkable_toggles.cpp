// The walkable toggles; an index outside the block's list is a content error of that hook.
#include "navigation/walkable_toggles.hpp"

#include "navigation/walkable.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void enableWalkable::onBegin() {
    walk->setPathActive(walkNumber, false, *this);
}

void enableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, true, *this);
}

QT_TYPE_INFO(enableWalkable)

void enableWalkable::reflect(TypeBuilder<enableWalkable>& t) {
    t.field(QT_FIELD(walk)).field(QT_FIELD(walkNumber));
}

void disableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, false, *this);
}

QT_TYPE_INFO(disableWalkable)

void disableWalkable::reflect(TypeBuilder<disableWalkable>& t) {
    t.field(QT_FIELD(walk)).field(QT_FIELD(walkNumber));
}

} // namespace qt
