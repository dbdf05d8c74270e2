// Weather set pieces driven by two markers.
#include "scripting/weather.hpp"

#include "platform/tags.hpp"

namespace qt {

void enableRain::onBegin() {
    cf->enabled = false;
    aud->stop();
}

void enableRain::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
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

void enableRain::reflect(TypeBuilder<enableRain>& t) {
    t.field("cf", &enableRain::cf)
        .field("aud", &enableRain::aud)
        .field("p1", &enableRain::p1)
        .field("p2", &enableRain::p2)
        .field("distNum", &enableRain::distNum)
        .field("isRaining", &enableRain::isRaining);
}

void WaterFallActivated::onBegin() {
    for (const Ref<GameObject>& w : waterFalls) w->setActive(false);
}

void WaterFallActivated::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    for (const Ref<GameObject>& w : waterFalls) w->setActive(near);
    if (near) {
        anim->setTrigger(AnimName);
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

void WaterFallActivated::reflect(TypeBuilder<WaterFallActivated>& t) {
    t.field("anim", &WaterFallActivated::anim)
        .field("waterFalls", &WaterFallActivated::waterFalls)
        .field("p1", &WaterFallActivated::p1)
        .field("p2", &WaterFallActivated::p2)
        .field("distNum", &WaterFallActivated::distNum)
        .field("AnimName", &WaterFallActivated::AnimName)
        .field("AnimName2", &WaterFallActivated::AnimName2)
        .field("aud", &WaterFallActivated::aud)
        .field("isPlayingSound", &WaterFallActivated::isPlayingSound);
}

} // namespace qt
