// The walkable toggles; an index outside the block's list is a content error of that hook.
#include "navigation/walkable_toggles.hpp"

#include "navigation/walkable.hpp"
#include "platform/tags.hpp"

namespace qt {

void enableWalkable::onBegin() {
    walk->path(walkNumber).active = false;
}

void enableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->path(walkNumber).active = true;
}

void enableWalkable::reflect(TypeBuilder<enableWalkable>& t) {
    t.field("walk", &enableWalkable::walk).field("walkNumber", &enableWalkable::walkNumber);
}

void disableWalkable::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    walk->path(walkNumber).active = false;
}

void disableWalkable::reflect(TypeBuilder<disableWalkable>& t) {
    t.field("walk", &disableWalkable::walk).field("walkNumber", &disableWalkable::walkNumber);
}

} // namespace qt
