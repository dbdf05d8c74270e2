// Save point, chapter unlock and chapter select over the settings store.
#include "flow/progress.hpp"

#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void saving::saveGame() {
    engine().settings().set(kSaveKey, engine().activeSceneIndex());
}

void saving::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) saveGame();
}

QT_TYPE_INFO(saving)

void saving::reflect(TypeBuilder<saving>& t) {
    t.doc("A save point: stores the level's build index under \"Save\" when the heroine enters");
    t.action("saveGame", &saving::saveGame);
}

void unlockNextChapter::onOverlapBegin(Collider& other) {
    // No comparison with the stored value: replaying an early chapter lowers what is unlocked.
    if (hasTag(other, "Player")) engine().settings().set(kLevelReachedKey, nextChapter);
}

QT_TYPE_INFO(unlockNextChapter)

void unlockNextChapter::reflect(TypeBuilder<unlockNextChapter>& t) {
    t.doc("Unlocks chapters: stores its number under \"levelReached\" when the heroine enters");
    t.field(QT_FIELD(nextChapter)).doc("The highest chapter the player may choose from then on");
}

void LevelSelector::onBegin() {
    const int reached = engine().settings().get(kLevelReachedKey, 255);
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        // Compare in 64 bits so that a chapter count near INT_MAX cannot overflow i + 1.
        if (static_cast<long long>(i) + 1 > reached) chapters[i]->interactable = false;
    }
}

QT_TYPE_INFO(LevelSelector)

void LevelSelector::reflect(TypeBuilder<LevelSelector>& t) {
    t.doc("Greys out the chapter buttons that \"levelReached\" has not unlocked");
    t.field(QT_FIELD(chapters)).doc("The chapter buttons in order; the first is chapter 1");
}

} // namespace qt
