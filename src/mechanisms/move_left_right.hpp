// MOVELEFTRIGHT: the slider handle that slides along world z with the pointer's horizontal
// movement.
#pragma once

#include "mechanisms/slider_handle.hpp"

namespace qt {

class ParticleSystem;

class MOVELEFTRIGHT final : public SliderHandle {
    QT_COMPONENT(MOVELEFTRIGHT)
    Ref<Transform> piv;
    float invertx = 1;
    Ref<ParticleSystem> pat;

    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<MOVELEFTRIGHT>& t);
};

} // namespace qt
