// moveOnXaxis: the slider handle along world x, driven by "Mouse X".
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

class moveOnXaxis final : public Behaviour {
    QT_COMPONENT(moveOnXaxis)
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

    void onTick() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<moveOnXaxis>& t);
};

} // namespace qt
