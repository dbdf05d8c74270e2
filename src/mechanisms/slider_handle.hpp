// SliderHandle: what the four slider handles (MOVELEFTRIGHT, moveOnXaxis, MOVEUPDOWN,
// MoveUpDownLots) share: limits, working fields, sounds and flags, the per-frame sound look-up and
// the press that resets the moving flag. Each handle adds its pivot, its invert factor and its
// particles, and registers the shared fields in the places the scene files list them.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/gesture.hpp"

namespace qt {

class AudioSource;

class SliderHandle : public Behaviour {
  public:
    float min = 0;
    float max = 0;
    Vec3 temp{0, 0, 0};
    float x = 0;
    Ref<AudioSource> aud;  // limit sound
    Ref<AudioSource> aud2; // moving sound
    bool isMoving = false;
    bool hasReached = false;

    void onTick() override;
    void onPress() override;

  protected:
    using Self = SliderHandle;
    /// min, max, temp, x, the handle's invert factor (`invert`, under its own name), aud, aud2.
    template <class T, class V>
    static void reflectLimits(TypeBuilder<T>& t, const char* invertName, V T::*invert) {
        t.field(QT_FIELD(min))
            .doc("Lower limit of the slid world coordinate")
            .field(QT_FIELD(max))
            .doc("Upper limit of the slid world coordinate")
            .field(QT_FIELD(temp))
            .doc("Working copy of the handle's world position")
            .field(QT_FIELD(x))
            .doc("This frame's step")
            .field(invertName, invert)
            .doc("Gain of the drag: 1 follows the pointer, -1 goes against it, 0 locks the handle")
            .field(QT_FIELD(aud))
            .doc("The limit sound (the source tagged \"FREESOUNDD\", found every frame)")
            .field(QT_FIELD(aud2))
            .doc("The moving sound (the source tagged \"STOP\", found every frame)");
    }
    /// The slide a player makes: a press on the handle's object and a drag along the pointer's
    /// vertical or horizontal travel, times its invert factor.
    template <class T> static GestureInfo dragged(float T::*invert, bool vertical) {
        return gesture::slide<T>(
            [](const T& h) -> GameObject* { return h.enabled ? &h.gameObject() : nullptr; },
            [invert, vertical](const T& h) {
                return SlideAxis{h.min, h.max, vertical, h.*invert};
            });
    }
    /// isMoving, hasReached.
    template <class T> static void reflectFlags(TypeBuilder<T>& t) {
        t.field(QT_FIELD(isMoving))
            .doc("The moving sound has started since the last press or limit")
            .field(QT_FIELD(hasReached))
            .doc("The handle is at a limit and the limit sound has played");
    }
};

} // namespace qt
