// siderotate: the side rotator, turning its pivots about their own forward axis; and rotar2, a
// rotator placeholder whose hooks do nothing.
#pragma once

#include "platform/behaviour.hpp"

#include <vector>

namespace qt {

class PlayerController;

class siderotate final : public Behaviour {
    QT_COMPONENT(siderotate)
    Vec3 selectedAxis{1, 1, 1};
    float speed = 5;
    std::vector<Ref<GameObject>> piv;
    Ref<PlayerController> player;
    Quat originalRotation{1, 0, 0, 0};
    float startAngle = 0;

    void onBegin() override;
    void onTick() override;
    void MouseDown();
    void MouseHeld();

    static void reflect(TypeBuilder<siderotate>& t);
};

/// Kept so that levels that carry it still load; it takes no part in play.
class rotar2 final : public Behaviour {
    QT_COMPONENT(rotar2)
    static void reflect(TypeBuilder<rotar2>& t);
};

} // namespace qt
