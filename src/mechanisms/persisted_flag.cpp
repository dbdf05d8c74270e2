// setBooleanNow and checkBoolean: every frame, through the settings store's memory.
#include "mechanisms/persisted_flag.hpp"

#include "platform/engine.hpp"
#include "platform/tags.hpp"

namespace qt {

void setBooleanNow::reflect(TypeBuilder<setBooleanNow>& t) {
    t.field("p1", &setBooleanNow::p1)
        .field("p2", &setBooleanNow::p2)
        .field("distNum", &setBooleanNow::distNum)
        .field("boolIsSet", &setBooleanNow::boolIsSet);
}

void setBooleanNow::onTick() {
    // Unset markers leave the flag alone rather than clearing it.
    if (!p1 || !p2) return;
    boolIsSet = markersNear(*p1, *p2, distNum) ? 1 : 0;
    engine().settings().set("boolIsSet", boolIsSet);
}

void checkBoolean::reflect(TypeBuilder<checkBoolean>& t) {
    t.field("anim", &checkBoolean::anim)
        .field("animName1", &checkBoolean::animName1)
        .field("animName2", &checkBoolean::animName2)
        .field("boolNumber", &checkBoolean::boolNumber);
}

void checkBoolean::onTick() {
    boolNumber = engine().settings().get("boolIsSet", 0);
    anim->setTrigger(boolNumber >= 1 ? animName1 : animName2);
}

} // namespace qt
