// The scene order the logic relies on (0 opens at launch, 1 is the main menu, the levels follow in
// the order of play) and the three relative loads every menu shares. Loads outside the build list
// are refused and logged by the engine, and the running scene stays.
#pragma once

#include "platform/engine.hpp"

namespace qt {

inline constexpr int kMainMenuIndex = 1;

/// The active scene's build index + 1.
inline void loadNextScene(Engine& e) {
    e.loadScene(e.activeSceneIndex() + 1);
}
/// The active scene's build index − 1.
inline void loadPreviousScene(Engine& e) {
    e.loadScene(e.activeSceneIndex() - 1);
}
/// A fresh copy of the active scene, by its name.
inline void reloadActiveScene(Engine& e, bool async = false) {
    // Copy: the name belongs to the scene being replaced.
    const std::string name = e.activeSceneName();
    e.loadScene(name, async);
}

} // namespace qt
