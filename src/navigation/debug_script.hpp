// DebugScript: switches a set of colliders off while a heroine walks, and logs what a tap hits.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/physics.hpp"

#include <vector>

namespace qt {

class PlayerController;

class DebugScript final : public Behaviour {
    QT_COMPONENT(DebugScript)
    std::vector<Ref<PlayerController>> pc;
    std::vector<Ref<Collider>> ml;
    float timeMoving = 0;

    void onBegin() override;
    void onTick() override;
    static void reflect(TypeBuilder<DebugScript>& t);
};

} // namespace qt
