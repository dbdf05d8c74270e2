// TouchSwitch and switchCheck: act on the transitions of the marker proximity test.
#include "mechanisms/touch_switch.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

QT_TYPE_INFO(TouchSwitch)

void TouchSwitch::reflect(TypeBuilder<TouchSwitch>& t) {
    t.doc("When two points meet, attaches a part to a new parent and hands the drag to another "
          "rotator");
    t.field(QT_FIELD(p1))
        .doc("The point that stays")
        .field(QT_FIELD(p2))
        .doc("The part that gets attached")
        .field(QT_FIELD(switchParent))
        .doc("The new parent of p2")
        .field(QT_FIELD(distNum))
        .doc("Distance at which the points meet")
        .field(QT_FIELD(newRotar))
        .doc("Rotator object switched on when they meet")
        .field(QT_FIELD(OldRotar))
        .doc("Rotator object switched off when they meet")
        .field(QT_FIELD(switchedSucessfully))
        .doc("The meeting has been handled")
        .field(QT_FIELD(s1))
        .doc("Object hidden when they part")
        .field(QT_FIELD(s2))
        .doc("Object shown when they part");
}

void TouchSwitch::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    if (near && !switchedSucessfully) {
        p2->setParent(&*switchParent, true);
        newRotar->setActive(true);
        OldRotar->setActive(false);
        switchedSucessfully = true;
    } else if (!near && switchedSucessfully) {
        // Parting swaps s1/s2 but leaves p2 where the meeting put it in the hierarchy.
        log("nowFalse");
        s2->setActive(true);
        s1->setActive(false);
        switchedSucessfully = false;
    }
}

QT_TYPE_INFO(switchCheck)

void switchCheck::reflect(TypeBuilder<switchCheck>& t) {
    t.doc("A proximity switch whose test never holds; kept for levels that carry it");
    t.field(QT_FIELD(p1))
        .doc("First point")
        .field(QT_FIELD(p2))
        .doc("Second point")
        .field(QT_FIELD(distNum))
        .doc("Meeting distance")
        .field(QT_FIELD(switched))
        .doc("Set by the level; cleared when it fires")
        .field(QT_FIELD(s2))
        .doc("Object it would show");
}

void switchCheck::onTick() {
    // The test as first written asked for a distance at most distNum and below zero at once, which
    // no distance meets, so the switch could never fire. Its sibling switches all use the shared
    // marker test (0 < d <= distNum) and this one has the same fields, so the "below zero" reads as
    // a slip for "above zero": the switch fires on meeting, with coincident markers counting as
    // apart like everywhere else. Firing is one-shot: it disarms itself until a level re-arms it.
    if (markersNear(*p1, *p2, distNum) && switched) {
        s2->setActive(true);
        switched = false;
    }
}

} // namespace qt
