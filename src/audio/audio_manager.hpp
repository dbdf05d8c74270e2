// The registry of named sounds that survives scene loads.
//
// Authoring: each registry entry is a `Sound` component on an object of the manager's scene, and
// the manager's `sounds` lists them by reference ("sounds": ["@Music", "@Click"]). At spawn the
// manager gives every entry an AudioSource of its own on the manager's object and marks that
// object to survive loads. Sound objects outside the manager's hierarchy end with their scene; the
// sources they were given live on with the manager, but the entries then count as not found.
// A scene holding a manager and loaded twice in one run builds a second, independent manager.
#pragma once

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"

#include <string>
#include <vector>

namespace qt {

/// One registry entry. No hooks: the manager reads it.
class Sound final : public Component {
    QT_COMPONENT(Sound)
    std::string name; ///< the key it is played by (exact, case-sensitive)
    bool loop = false;
    float volume = 0; ///< editor range 0..3
    float pitch = 0;  ///< editor range 0..3
    std::string clip;
    Ref<AudioSource> source; ///< set by the manager at spawn
    static void reflect(TypeBuilder<Sound>& t);
};

class AudioManager final : public Behaviour {
    QT_COMPONENT(AudioManager)
    std::vector<Ref<Sound>> sounds; ///< lookup order; every entry must be set
    Ref<AudioManager> instance;     ///< this manager's own; nothing reads it

    void onSpawn() override;
    /// Plays the entry named "name", if any.
    void onBegin() override;
    /// Restarts the first live entry with exactly this name; nothing (and no message) otherwise.
    void Play(std::string name);

    static void reflect(TypeBuilder<AudioManager>& t);
};

} // namespace qt
