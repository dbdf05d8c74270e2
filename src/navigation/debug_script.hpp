// DebugScript: switches a set of colliders off while a heroine walks (the touch gate, shared with
// offColliderfor2), and logs what a tap hits.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/physics.hpp"

#include <vector>

namespace qt {

class Engine;
class PlayerController;

/// The touch gate of the walking watchers: the colliders in `ml` go off while a heroine walks and
/// on otherwise, after the log line that says which.
void gateTouch(Engine& engine, bool walking, const std::vector<Ref<Collider>>& ml);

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
