// enableWalkable / disableWalkable: trigger volumes that open or close one connection when the
// heroine's probe enters them.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

class Walkable;

/// Closed from the level's start until the heroine first enters, then open.
class enableWalkable final : public Behaviour {
    QT_COMPONENT(enableWalkable)
    Ref<Walkable> walk;
    int walkNumber = 0;

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<enableWalkable>& t);
};

/// Closed from the moment the heroine enters.
class disableWalkable final : public Behaviour {
    QT_COMPONENT(disableWalkable)
    Ref<Walkable> walk;
    int walkNumber = 0;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<disableWalkable>& t);
};

} // namespace qt
