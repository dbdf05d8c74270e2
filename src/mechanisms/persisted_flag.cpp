// setBooleanNow and checkBoolean: every frame, through the settings store's memory.
#include "mechanisms/persisted_flag.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

QT_TYPE_INFO(setBooleanNow)

void setBooleanNow::reflect(TypeBuilder<setBooleanNow>& t) {
    t.field(QT_FIELD(p1)).field(QT_FIELD(p2)).field(QT_FIELD(distNum)).field(QT_FIELD(boolIsSet));
}

void setBooleanNow::onTick() {
    // Unset markers leave the flag alone rather than clearing it.
    if (!p1 || !p2) return;
    boolIsSet = markersNear(*p1, *p2, distNum) ? 1 : 0;
    engine().settings().set("boolIsSet", boolIsSet);
}

QT_TYPE_INFO(checkBoolean)

void checkBoolean::reflect(TypeBuilder<checkBoolean>& t) {
    t.field(QT_FIELD(anim))
        .field(QT_FIELD(animName1))
        .field(QT_FIELD(animName2))
        .field(QT_FIELD(boolNumber));
}

void checkBoolean::onTick() {
    boolNumber = engine().settings().get("boolIsSet", 0);
    anim->setTrigger(boolNumber >= 1 ? animName1 : animName2);
}

} // namespace qt
