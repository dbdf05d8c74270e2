// mervaturnRight: gives the heroine an absolute heading when she enters the turning point.
#include "mechanisms/merva_turn_right.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void mervaturnRight::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    // Absolute angles: entering twice leaves the same heading.
    player->setEulerAngles(turnPlayer);
}

QT_TYPE_INFO(mervaturnRight)

void mervaturnRight::reflect(TypeBuilder<mervaturnRight>& t) {
    t.doc("A turning point: sets a walker's heading when something with the tag enters");
    t.field(QT_FIELD(player))
        .doc("The walker it turns")
        .field(QT_FIELD(turnPlayer))
        .doc("World Euler angles it gives the walker")
        .field(QT_FIELD(tagName))
        .doc("Tag of what sets it off");
}

} // namespace qt
