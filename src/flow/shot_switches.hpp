// Shot switches: change which cameras (and sounds) are live inside a scene, loading nothing.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

namespace qt {

/// Removes the actress and cuts from cam1 to cam2 and cam3.
class switchscem final : public Behaviour {
    QT_COMPONENT(switchscem)
    Ref<GameObject> actress, cam1, cam2, cam3;
    /// Destroys `actress`, then deactivates cam1, activates cam2, activates cam3.
    void sceneSwap();
    static void reflect(TypeBuilder<switchscem>& t);
};

/// Cuts from cam1 to cam2 and hands the sound over from aud1 to aud2.
class switchGameObject final : public Behaviour {
    QT_COMPONENT(switchGameObject)
    Ref<GameObject> cam1, cam2;
    Ref<AudioSource> aud1, aud2;
    /// Deactivates cam1, activates cam2, stops aud1, plays aud2.
    void sceneSwap();
    static void reflect(TypeBuilder<switchGameObject>& t);
};

} // namespace qt
