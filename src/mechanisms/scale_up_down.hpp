// ScaleUpDown: the scale handle, growing and shrinking a part one unit of height per arrow key.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class ScaleUpDown final : public Behaviour {
    QT_COMPONENT(ScaleUpDown)
    Ref<Transform> piv;
    float min = 0;
    float mins = 0;
    float max = 0;
    float maxs = 0;
    Vec3 temp{0, 0, 0};
    Vec3 temp2{0, 0, 0};

    void onTick() override;
    /// One unit taller, bottom face kept for a centred pivot; scale and height clamped apart.
    void ScaleUp();
    /// One unit shorter; the mirror of ScaleUp.
    void ScaleDown();
    static void reflect(TypeBuilder<ScaleUpDown>& t);

  private:
    void scaleStep(float dir);
};

} // namespace qt
