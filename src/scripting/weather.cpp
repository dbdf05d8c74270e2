// Weather set pieces driven by two markers.
#include "scripting/weather.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Compares the distance between two markers on each tick and turns set pieces on or off from the
// result. onBegin hides the rain or the waterfalls, and the first tick may already bring them
// back. Each class keeps a flag for its sound, which ties one tick to the next.
void enableRain::onBegin() {
    cf->enabled = false;
    aud->stop();
}

void enableRain::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    // With distNum 5, moving from 6 to 4 starts the rain once; at 3 neither branch runs, and at 7
    // the other branch stops it.
    if (near && !isRaining) {
        cf->enabled = true;
        aud->play();
        isRaining = true;
    } else if (!near && isRaining) {
        cf->enabled = false;
        aud->stop();
        isRaining = false;
    }
}

QT_TYPE_INFO(enableRain)

void enableRain::reflect(TypeBuilder<enableRain>& t) {
    t.field(QT_FIELD(cf))
        .field(QT_FIELD(aud))
        .field(QT_FIELD(p1))
        .field(QT_FIELD(p2))
        .field(QT_FIELD(distNum))
        .field(QT_FIELD(isRaining));
}

void WaterFallActivated::onBegin() {
    for (const Ref<GameObject>& w : waterFalls) w->setActive(false);
}

void WaterFallActivated::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    for (const Ref<GameObject>& w : waterFalls) w->setActive(near);
    if (near) {
        anim->setTrigger(AnimName);
        // Near holds for many ticks in a row; without this flag play would be called on each of
        // them and restart the sound.
        if (!isPlayingSound) {
            aud->play();
            isPlayingSound = true;
        }
    } else {
        anim->setTrigger(AnimName2);
        if (isPlayingSound) {
            aud->stop();
            isPlayingSound = false;
        }
    }
}

QT_TYPE_INFO(WaterFallActivated)

void WaterFallActivated::reflect(TypeBuilder<WaterFallActivated>& t) {
    t.field(QT_FIELD(anim))
        .field(QT_FIELD(waterFalls))
        .field(QT_FIELD(p1))
        .field(QT_FIELD(p2))
        .field(QT_FIELD(distNum))
        .field(QT_FIELD(AnimName))
        .field(QT_FIELD(AnimName2))
        .field(QT_FIELD(aud))
        .field(QT_FIELD(isPlayingSound));
}

} // namespace qt
