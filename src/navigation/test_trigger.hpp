// testTrigger: a block's trigger volume that records the block when the heroine's probe enters.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class testTrigger final : public Behaviour {
    QT_COMPONENT(testTrigger)
    Ref<Transform> parentCube;

    void onBegin() override;
    void onTick() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<testTrigger>& t);
};

} // namespace qt
