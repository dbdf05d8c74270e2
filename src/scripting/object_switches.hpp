// Trigger volumes and event targets that remove, hide or show scene objects.
#pragma once

#include "platform/behaviour.hpp"

#include <string>
#include <vector>

namespace qt {

/// Entry of "Player" destroys `go` (with its children).
class destroyOther final : public Behaviour {
    QT_COMPONENT(destroyOther)
    Ref<GameObject> go;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<destroyOther>& t);
};

/// Entry of "Player" hides `go`, the pause control the designer links.
class removePause final : public Behaviour {
    QT_COMPONENT(removePause)
    Ref<GameObject> go;

    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<removePause>& t);
};

/// Skip (a UI control or animation event) hides `go`.
class disableGameObject final : public Behaviour {
    QT_COMPONENT(disableGameObject)
    Ref<GameObject> go;

    void Skip();
    static void reflect(TypeBuilder<disableGameObject>& t);
};

/// While a collider tagged `tagName` is inside, `points` are hidden: entry hides, exit shows.
/// An empty `tagName` matches nothing.
class offGameObject final : public Behaviour {
    QT_COMPONENT(offGameObject)
    std::vector<Ref<GameObject>> points;
    std::string tagName;

    void onOverlapBegin(Collider& other) override;
    void onOverlapEnd(Collider& other) override;
    static void reflect(TypeBuilder<offGameObject>& t);
};

} // namespace qt
