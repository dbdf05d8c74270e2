// Trigger volumes that retune a scripted walker or its animator.
#include "scripting/walker_triggers.hpp"

#include "navigation/move_player.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Retunes a walker or an animator when Player enters a volume. Both classes write straight to the
// objects they refer to and keep no record, so nothing here undoes the change on exit and a later
// entry applies it again.
void changeMovePlayerandAnimation::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    // mpSpeed is an int, so the scene picks whole speeds: -2 becomes -2.0f.
    mp->speed = static_cast<float>(mpSpeed);
    anim->enabled = animEnabled;
}

QT_TYPE_INFO(changeMovePlayerandAnimation)

void changeMovePlayerandAnimation::reflect(TypeBuilder<changeMovePlayerandAnimation>& t) {
    t.field(QT_FIELD(mp))
        .field(QT_FIELD(anim))
        .field(QT_FIELD(mpSpeed))
        .field(QT_FIELD(animEnabled));
}

void setAnimandReset::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) anim->setTrigger(animName1);
}

QT_TYPE_INFO(setAnimandReset)

void setAnimandReset::reflect(TypeBuilder<setAnimandReset>& t) {
    t.field(QT_FIELD(anim)).field(QT_FIELD(animName1));
}

} // namespace qt
