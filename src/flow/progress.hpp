// Progress that outlives a scene: the save point, the chapter unlock and the chapter select that
// reads it back. The keys live in the settings store and are read fresh at every use.
#pragma once

#include "platform/behaviour.hpp"
#include "platform/ui.hpp"

#include <vector>

namespace qt {

/// Persisted keys: "Save" (build index of the last save; 0 or less = nothing saved),
/// "levelReached" (highest chapter the player may choose, from 1).
inline constexpr const char* kSaveKey = "Save";
inline constexpr const char* kLevelReachedKey = "levelReached";

/// Save point: writes the active scene's build index under "Save", from a button/animation event
/// or when the character enters the volume.
class saving final : public Behaviour {
    QT_COMPONENT(saving)
    void saveGame();
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<saving>& t);
};

/// Chapter unlock volume: writes `nextChapter` under "levelReached" on every entry of the
/// character, even over a higher stored value.
class unlockNextChapter final : public Behaviour {
    QT_COMPONENT(unlockNextChapter)
    int nextChapter = 2;
    void onOverlapBegin(Collider& other) override;
    static void reflect(TypeBuilder<unlockNextChapter>& t);
};

/// Chapter select: once at begin, makes the buttons of chapters beyond "levelReached" (read with
/// 255, so nothing stored leaves every button as designed) non-interactable. Never unlocks one.
class LevelSelector final : public Behaviour {
    QT_COMPONENT(LevelSelector)
    std::vector<Ref<Button>> chapters; ///< chapter order; element 0 is chapter 1
    void onBegin() override;
    static void reflect(TypeBuilder<LevelSelector>& t);
};

} // namespace qt
