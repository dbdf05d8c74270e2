// Weather set pieces driven by two markers.
#include "scripting/weather.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Forces overlay and sound off, whatever state the scene gave them. This start goes with
// `isRaining`'s default of false, which is not written here.
void enableRain::onBegin() {
    cf->enabled = false;
    aud->stop();
}

// Compares this tick's nearness with `isRaining` and acts only when they differ. For ticks that
// give near = false, true, true, false the rain does nothing, starts, does nothing, stops.
void enableRain::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    if (near && !isRaining) {
        cf->enabled = true;
        aud->play();
        // The flag has to follow the switch, or the same branch would be taken again on the next
        // tick.
        isRaining = true;
    } else if (!near && isRaining) {
        cf->enabled = false;
        aud->stop();
        isRaining = false;
    }
}

QT_TYPE_INFO(enableRain)

void enableRain::reflect(TypeBuilder<enableRain>& t) {
    t.doc("Rain and its sound while two markers are near");
    t.field(QT_FIELD(cf))
        .doc("The camera's rain overlay")
        .field(QT_FIELD(aud))
        .doc("The rain's sound")
        .field(QT_FIELD(p1))
        .doc("First marker")
        .field(QT_FIELD(p2))
        .doc("Second marker")
        .field(QT_FIELD(distNum))
        .doc("Distance up to which the markers count as near")
        .field(QT_FIELD(isRaining))
        .doc("State: it rains");
}

// Hides the waterfalls until the first tick decides; an empty list is fine.
void WaterFallActivated::onBegin() {
    for (const Ref<GameObject>& w : waterFalls) w->setActive(false);
}

void WaterFallActivated::onTick() {
    const bool near = markersNear(*p1, *p2, distNum);
    // Written without regard to the previous state, so a flag changed elsewhere is overruled on
    // the next tick.
    for (const Ref<GameObject>& w : waterFalls) w->setActive(near);
    if (near) {
        anim->setTrigger(AnimName);
        // Unlike the trigger above, `play` must run once per approach, so `isPlayingSound`
        // remembers that it was called.
        if (!isPlayingSound) {
            aud->play();
            isPlayingSound = true;
        }
    } else {
        // Also reached from the first tick on when the markers have never been near.
        anim->setTrigger(AnimName2);
        if (isPlayingSound) {
            aud->stop();
            isPlayingSound = false;
        }
    }
}

QT_TYPE_INFO(WaterFallActivated)

void WaterFallActivated::reflect(TypeBuilder<WaterFallActivated>& t) {
    t.doc("Waterfalls, a trigger and a sound while two markers are near; another trigger while "
          "apart");
    t.field(QT_FIELD(anim))
        .doc("The animator")
        .field(QT_FIELD(waterFalls))
        .doc("Objects shown while near")
        .field(QT_FIELD(p1))
        .doc("First marker")
        .field(QT_FIELD(p2))
        .doc("Second marker")
        .field(QT_FIELD(distNum))
        .doc("Distance up to which the markers count as near")
        .field(QT_FIELD(AnimName))
        .doc("Trigger fired every frame while near")
        .field(QT_FIELD(AnimName2))
        .doc("Trigger fired every frame while apart")
        .field(QT_FIELD(aud))
        .doc("Sound played while near")
        .field(QT_FIELD(isPlayingSound))
        .doc("State: the sound plays");
}

} // namespace qt
