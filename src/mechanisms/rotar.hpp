// rotar: the axis rotator the player drags; its pivots settle on quarter turns when released.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class PlayerController;

class rotar final : public Behaviour {
    QT_COMPONENT(rotar)
    Vec3 selectedAxis{1, 1, 1};
    float speed = 15;
    std::vector<Ref<GameObject>> piv;
    std::vector<Ref<PlayerController>> pc;
    Quat originalRotation{1, 0, 0, 0};
    float startAngle = 0;
    float invertRotation = 1;

    void onSpawn() override;
    void onBegin() override;
    void onTick() override;
    void onPress() override;
    void MouseDown();
    void MouseHeld();

    static void reflect(TypeBuilder<rotar>& t);
};

} // namespace qt
