// mervaturnRight: gives the heroine an absolute heading when she enters the turning point.
#include "mechanisms/merva_turn_right.hpp"

#include "platform/tags.hpp"

namespace qt {

void mervaturnRight::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    // Absolute angles: entering twice leaves the same heading.
    player->setEulerAngles(turnPlayer);
}

void mervaturnRight::reflect(TypeBuilder<mervaturnRight>& t) {
    t.field("player", &mervaturnRight::player)
        .field("turnPlayer", &mervaturnRight::turnPlayer)
        .field("tagName", &mervaturnRight::tagName);
}

} // namespace qt
