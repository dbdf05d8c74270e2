// MOVEUPDOWN and MoveUpDownLots: slider handles along world y, driven by "Mouse Y".
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/render.hpp"

#include <vector>

namespace qt {

class MOVEUPDOWN final : public Behaviour {
    QT_COMPONENT(MOVEUPDOWN)
    Ref<Transform> piv;
    float min = 0;
    float max = 0;
    Vec3 temp{0, 0, 0};
    float x = 0;
    float inverty = 1;
    Ref<AudioSource> aud;
    Ref<AudioSource> aud2;
    Ref<ParticleSystem> pat;
    bool isMoving = false;
    bool hasReached = false;

    void onTick() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MOVEUPDOWN>& t);
};

/// Several handles moved together. They share one set of working fields, so the flags (and with
/// them the sounds) follow whichever handle was stepped last.
class MoveUpDownLots final : public Behaviour {
    QT_COMPONENT(MoveUpDownLots)
    std::vector<Ref<Transform>> piv;
    float min = 0;
    float max = 0;
    Vec3 temp{0, 0, 0};
    float x = 0;
    float inverty = 1;
    Ref<AudioSource> aud;
    Ref<AudioSource> aud2;
    bool isMoving = false;
    bool hasReached = false;

    void onTick() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MoveUpDownLots>& t);
};

} // namespace qt
