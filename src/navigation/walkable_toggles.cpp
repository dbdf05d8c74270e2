// The walkable toggles; an index outside the block's list is a content error of that hook.
#include "navigation/walkable_toggles.hpp"

#include "navigation/walkable.hpp"
#include "platform/tags.hpp"

namespace qt {

void enableWalkable::onBegin() {
    walk->setPathActive(walkNumber, false, *this);
}

void enableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, true, *this);
}

void enableWalkable::reflect(TypeBuilder<enableWalkable>& t) {
    t.field("walk", &enableWalkable::walk).field("walkNumber", &enableWalkable::walkNumber);
}

void disableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->setPathActive(walkNumber, false, *this);
}

void disableWalkable::reflect(TypeBuilder<disableWalkable>& t) {
    t.field("walk", &disableWalkable::walk).field("walkNumber", &disableWalkable::walkNumber);
}

} // namespace qt
