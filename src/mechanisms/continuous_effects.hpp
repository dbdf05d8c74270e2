// Effects applied every frame: gravity switched on by any press, a constant spin, and a lifted
// or lowered gravity.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/physics.hpp"

#include <vector>

namespace qt {

class GravityOnMouseDown final : public Behaviour {
    QT_COMPONENT(GravityOnMouseDown)
    std::vector<Ref<Rigidbody>> rb;
    void onTick() override;
    static void reflect(TypeBuilder<GravityOnMouseDown>& t);
};

/// Turns by (x, y, speed) degrees per frame in each transform's own frame (not scaled by time).
class Rotateauto final : public Behaviour {
    QT_COMPONENT(Rotateauto)
    std::vector<Ref<Transform>> trans;
    float speed = 2;
    float y = 0;
    float x = 0;
    void onTick() override;
    static void reflect(TypeBuilder<Rotateauto>& t);
};

class gravityShift final : public Behaviour {
    QT_COMPONENT(gravityShift)
    std::vector<Ref<Rigidbody>> rb;
    float gravityNumber = 0;
    void onTick() override;
    /// Add (0, gravityNumber × 300, 0) to every body, mass-independent.
    void SwitchGrav();
    void switchGravityUp();
    void switchGravityDown();
    static void reflect(TypeBuilder<gravityShift>& t);
};

} // namespace qt
