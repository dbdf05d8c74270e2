// MOVELEFTRIGHT: the slider handle that slides along world z with the pointer's horizontal
// movement.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/render.hpp"

namespace qt {

class MOVELEFTRIGHT final : public Behaviour {
    QT_COMPONENT(MOVELEFTRIGHT)
    Ref<Transform> piv;
    float min = 0;
    float max = 0;
    Vec3 temp{0, 0, 0};
    float x = 0;
    float invertx = 1;
    Ref<AudioSource> aud;
    Ref<AudioSource> aud2;
    bool isMoving = false;
    bool hasReached = false;
    Ref<ParticleSystem> pat;

    void onTick() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MOVELEFTRIGHT>& t);
};

} // namespace qt
