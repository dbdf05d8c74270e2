// setBooleanNow and checkBoolean: every frame, through the settings store's memory.
#include "mechanisms/persisted_flag.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Two components that communicate only through the integer setting "boolIsSet". One compares two
// points each frame and writes 1 or 0; the other reads the setting each frame and picks an
// animator trigger from it. Neither refers to the other.
QT_TYPE_INFO(setBooleanNow)

void setBooleanNow::reflect(TypeBuilder<setBooleanNow>& t) {
    t.doc("Stores whether two points are near in the persisted flag \"boolIsSet\", every frame");
    t.field(QT_FIELD(p1))
        .doc("First point")
        .field(QT_FIELD(p2))
        .doc("Second point")
        .field(QT_FIELD(distNum))
        .doc("Distance up to which they count as near")
        .field(QT_FIELD(boolIsSet))
        .doc("The last value written (1 near, 0 apart)");
}

void setBooleanNow::onTick() {
    // Unset markers leave the flag alone rather than clearing it.
    if (!p1 || !p2) return;
    boolIsSet = markersNear(*p1, *p2, distNum) ? 1 : 0;
    // The key is a fixed name, so with several writers active the last one to tick decides the
    // value.
    engine().settings().set("boolIsSet", boolIsSet);
}

QT_TYPE_INFO(checkBoolean)

void checkBoolean::reflect(TypeBuilder<checkBoolean>& t) {
    t.doc("Fires one of two animator triggers by the persisted flag \"boolIsSet\", every frame");
    t.field(QT_FIELD(anim))
        .doc("The animator it drives")
        .field(QT_FIELD(animName1))
        .doc("Trigger fired while the flag is set")
        .field(QT_FIELD(animName2))
        .doc("Trigger fired while it is not")
        .field(QT_FIELD(boolNumber))
        .doc("The last value read");
}

void checkBoolean::onTick() {
    // A key that was never written reads as 0 and so fires animName2, just like a stored 0.
    boolNumber = engine().settings().get("boolIsSet", 0);
    // The trigger is sent on each tick, not only when the flag changes.
    anim->setTrigger(boolNumber >= 1 ? animName1 : animName2);
}

} // namespace qt
