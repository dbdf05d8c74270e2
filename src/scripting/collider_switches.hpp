// Behaviours that switch colliders (and slider handles) on and off.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/physics.hpp"

#include <vector>

namespace qt {

class MOVELEFTRIGHT;
class PlayerController;

/// Entry of "Player" enables every collider in `rot`.
class activateCollider final : public Behaviour {
    QT_COMPONENT(activateCollider)
    std::vector<Ref<Collider>> rot;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<activateCollider>& t);
};

/// Entry of "Player" disables every collider in `rot`, then freezes every slider in `mlr` (its
/// gain `invertx` becomes 0).
class disableCollider final : public Behaviour {
    QT_COMPONENT(disableCollider)
    std::vector<Ref<Collider>> rot;
    std::vector<Ref<MOVELEFTRIGHT>> mlr;

    void onOverlapBegin(Collider& other) override;
    void DisableCollider();
    void DisableMLR();
    static void reflect(TypeBuilder<disableCollider>& t);
};

/// Every frame: the colliders in `ml` are off while either character walks, on otherwise, so
/// nothing behind them can be pressed mid-walk. Overrides any other writer of those flags.
class offColliderfor2 final : public Behaviour {
    QT_COMPONENT(offColliderfor2)
    Ref<PlayerController> pc1;
    Ref<PlayerController> pc2;
    std::vector<Ref<Collider>> ml;

    void onTick() override;
    static void reflect(TypeBuilder<offColliderfor2>& t);
};

} // namespace qt
