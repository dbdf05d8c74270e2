// The shared slider-handle step: look-ahead limits, exact clamping, and the sounds it switches.
#include "mechanisms/slide_step.hpp"

#include "mechanisms/tagged_sound.hpp"

namespace qt::slide {

void step(Transform& piv, int axis, float x, float min, float max, Working w, Sounds s) {
    w.temp = piv.position();
    Vec3 along(0.0f);
    along[axis] = x;
    piv.translate(along, Space::Self);

    // The test looks ahead from the translated position, so a step that would reach the limit
    // on the next frame lands on it now. A turned handle contributes only the world part of its
    // own axis to that first step.
    bool atLimit = true;
    if (piv.position()[axis] + x <= min) {
        w.temp[axis] = min;
    } else if (piv.position()[axis] + x >= max) {
        w.temp[axis] = max;
    } else {
        atLimit = false;
    }

    if (atLimit) {
        if (!w.hasReached) {
            s.aud->play();
            s.aud2->stop();
            w.isMoving = false;
            w.hasReached = true;
            if (s.pat && *s.pat) (*s.pat)->stop();
        }
    } else {
        w.temp[axis] += x;
        w.hasReached = false;
        if (!w.isMoving) {
            s.aud->stop();
            s.aud2->play();
            w.isMoving = true;
            if (s.pat && *s.pat) (*s.pat)->play();
        }
    }
    // All three coordinates: this undoes the own-frame translation, leaving only the slide.
    piv.setPosition(w.temp);
}

void release(Sounds s) {
    s.aud->stop();
    s.aud2->stop();
    if (s.pat && *s.pat) (*s.pat)->stop();
}

void findSounds(const Engine& engine, Ref<AudioSource>& aud, Ref<AudioSource>& aud2) {
    // Looked up every frame: the tagged sound objects may be swapped or switched during play.
    aud = soundTagged(engine, "FREESOUNDD");
    aud2 = soundTagged(engine, "STOP");
}

} // namespace qt::slide
