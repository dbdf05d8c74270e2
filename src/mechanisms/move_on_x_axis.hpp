// moveOnXaxis: the slider handle along world x, driven by "Mouse X".
#pragma once

#include "mechanisms/slider_handle.hpp"

namespace qt {

class moveOnXaxis final : public SliderHandle {
    QT_COMPONENT(moveOnXaxis)
    Ref<Transform> piv;
    float invertx = 1;

    void onDrag() override;
    void onRelease() override;
    static void reflect(TypeBuilder<moveOnXaxis>& t);
};

} // namespace qt
