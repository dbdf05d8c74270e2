// ready: one half of a two-volume gate; remembers that the heroine has been here.
#pragma once

#include "platform/behaviour.hpp"

namespace qt {

/// `isReady` is false from onBegin and true for good after the first entry of "Player".
class ready final : public Behaviour {
    QT_COMPONENT(ready)
    bool isReady = false;

    void onBegin() override;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<ready>& t);
};

} // namespace qt
