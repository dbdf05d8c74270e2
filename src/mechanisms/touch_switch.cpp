// TouchSwitch and switchCheck: act on the transitions of the marker proximity test.
#include "mechanisms/touch_switch.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

QT_TYPE_INFO(TouchSwitch)

void TouchSwitch::reflect(TypeBuilder<TouchSwitch>& t) {
    t.field(QT_FIELD(p1))
        .field(QT_FIELD(p2))
        .field(QT_FIELD(switchParent))
        .field(QT_FIELD(distNum))
        .field(QT_FIELD(newRotar))
        .field(QT_FIELD(OldRotar))
        .field(QT_FIELD(switchedSucessfully))
        .field(QT_FIELD(s1))
        .field(QT_FIELD(s2));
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
    t.field(QT_FIELD(p1))
        .field(QT_FIELD(p2))
        .field(QT_FIELD(distNum))
        .field(QT_FIELD(switched))
        .field(QT_FIELD(s2));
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
