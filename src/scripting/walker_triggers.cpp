// Trigger volumes that retune a scripted walker or its animator.
#include "scripting/walker_triggers.hpp"

#include "navigation/move_player.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Overwrites the walker's speed and the animator's flag with the configured values. The class
// handles entry alone, so leaving the volume restores nothing, and a second entry writes the same
// values again.
void changeMovePlayerandAnimation::onOverlapBegin(Collider& other) {
    // Other bodies may cross the volume too; they must leave walker and animator untouched.
    if (!hasTag(other, "Player")) return;
    // `mpSpeed` is an int, so a scene can ask for whole speeds only: -2 becomes -2.0f.
    mp->speed = static_cast<float>(mpSpeed);
    anim->enabled = animEnabled;
}

QT_TYPE_INFO(changeMovePlayerandAnimation)

void changeMovePlayerandAnimation::reflect(TypeBuilder<changeMovePlayerandAnimation>& t) {
    t.doc("Changes a walker's speed and animator when the heroine enters");
    t.field(QT_FIELD(mp))
        .doc("The walker")
        .field(QT_FIELD(anim))
        .doc("Animator switched on or off")
        .field(QT_FIELD(mpSpeed))
        .doc("New speed in world units per second (negative: backwards)")
        .field(QT_FIELD(animEnabled))
        .doc("Whether the animator runs afterwards");
}

// Keeps no memory of earlier entries: the trigger is set again each time a "Player" collider comes
// in.
void setAnimandReset::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) anim->setTrigger(animName1);
}

QT_TYPE_INFO(setAnimandReset)

void setAnimandReset::reflect(TypeBuilder<setAnimandReset>& t) {
    t.doc("Fires an animator trigger when the heroine enters");
    t.field(QT_FIELD(anim)).doc("The animator").field(QT_FIELD(animName1)).doc("Trigger fired");
}

} // namespace qt
