// Trigger volumes that retune a scripted walker or its animator.
#include "scripting/walker_triggers.hpp"

#include "navigation/move_player.hpp"
#include "platform/tags.hpp"

namespace qt {

void changeMovePlayerandAnimation::onOverlapBegin(Collider& other) {
    if (!hasTag(other, "Player")) return;
    mp->speed = static_cast<float>(mpSpeed);
    anim->enabled = animEnabled;
}

void changeMovePlayerandAnimation::reflect(TypeBuilder<changeMovePlayerandAnimation>& t) {
    t.field("mp", &changeMovePlayerandAnimation::mp)
        .field("anim", &changeMovePlayerandAnimation::anim)
        .field("mpSpeed", &changeMovePlayerandAnimation::mpSpeed)
        .field("animEnabled", &changeMovePlayerandAnimation::animEnabled);
}

void setAnimandReset::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) anim->setTrigger(animName1);
}

void setAnimandReset::reflect(TypeBuilder<setAnimandReset>& t) {
    t.field("anim", &setAnimandReset::anim).field("animName1", &setAnimandReset::animName1);
}

} // namespace qt
