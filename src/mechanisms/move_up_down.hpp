// MOVEUPDOWN and MoveUpDownLots: slider handles along world y, driven by "Mouse Y".
#pragma once

#include "mechanisms/slider_handle.hpp"

#include <vector>

namespace qt {

class ParticleSystem;

class MOVEUPDOWN final : public SliderHandle {
    QT_COMPONENT(MOVEUPDOWN)
    Ref<Transform> piv;
    float inverty = 1;
    Ref<ParticleSystem> pat;

    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MOVEUPDOWN>& t);
};

/// Several handles moved together. They share one set of working fields, so the flags (and with
/// them the sounds) follow whichever handle was stepped last.
class MoveUpDownLots final : public SliderHandle {
    QT_COMPONENT(MoveUpDownLots)
    std::vector<Ref<Transform>> piv;
    float inverty = 1;

    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MoveUpDownLots>& t);
};

} // namespace qt
