// playerposition: the probe on the heroine's first child that records the block she stands on.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class playerposition final : public Behaviour {
    QT_COMPONENT(playerposition)
    Ref<Transform> standPoint;

    /// Cast 500 units down the probe's own up axis; a hit block becomes standPoint.
    void RayCastDown();
    static void reflect(TypeBuilder<playerposition>& t);
};

} // namespace qt
