// A cutscene mover that drives forward at constant speed, and its delayed starter.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

/// While enabled, moves its own object forward along its local z at `speed` units per second.
class lev1cutscene final : public Behaviour {
    QT_COMPONENT(lev1cutscene)
    float speed = 1.0f;

    void onTick() override;
    static void reflect(TypeBuilder<lev1cutscene>& t);
};

/// Holds `lc` still for `timeSec` seconds from the level's first frame, then lets it go for good:
/// one MoveFwd is requested every frame, so from then on one comes due every frame and undoes any
/// other writer that disables the mover.
class enablepush final : public Behaviour {
    QT_COMPONENT(enablepush)
    Ref<lev1cutscene> lc;
    float timeSec = 9.0f;

    void onBegin() override;
    void onTick() override;
    void MoveFwd();
    static void reflect(TypeBuilder<enablepush>& t);
};

} // namespace qt
