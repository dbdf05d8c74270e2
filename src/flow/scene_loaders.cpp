// Scene-loading behaviours; each one is a single request to the engine's loader.
#include "flow/scene_loaders.hpp"

#include "flow/progress.hpp"
#include "flow/scene_order.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Turns actions and one overlap event into scene loads. goNext and levelchanger move relative to
// the active scene, gotoMain and SceneSwap use a build index they hold or are given, and
// RestartLevelOnTrigger reloads the scene it is in. logo loads nothing itself and only fires an
// animator trigger. SceneSwap alone changes its own state, as its tick rewrites the index that its
// action loads later.
void goNext::NextScene() {
    loadNextScene(engine());
}
QT_TYPE_INFO(goNext)

void goNext::reflect(TypeBuilder<goNext>& t) {
    t.doc("Loads the next scene of the build list (its action)");
    t.action("NextScene", &goNext::NextScene);
}

void levelchanger::nextl() {
    loadNextScene(engine());
}
QT_TYPE_INFO(levelchanger)

void levelchanger::reflect(TypeBuilder<levelchanger>& t) {
    t.doc("Loads the next scene of the build list (its action)");
    t.action("nextl", &levelchanger::nextl);
}

void gotoMain::sceneSwoosh() {
    engine().loadScene(sceneNumber);
}
// Uses only the argument and leaves sceneNumber as it was, so a later sceneSwoosh still goes to
// the designer's scene.
void gotoMain::sceneToGo(int sceneNumberr) {
    engine().loadScene(sceneNumberr);
}
QT_TYPE_INFO(gotoMain)

void gotoMain::reflect(TypeBuilder<gotoMain>& t) {
    t.doc("Loads a scene by build index (its actions)");
    t.field(QT_FIELD(sceneNumber))
        .doc("Build index that sceneSwoosh loads")
        .action("sceneSwoosh", &gotoMain::sceneSwoosh)
        .action("sceneToGo", &gotoMain::sceneToGo);
}

void SceneSwap::onTick() {
    // The saved value only decides which scene is chosen and is not itself the target: with the
    // default fields and a stored 4, scenenum goes from 0 to 1 and NextScene loads scene 1. The
    // overwrite loses the first index, so clearing the save later does not bring it back.
    if (engine().settings().get(kSaveKey, 0) >= 1) scenenum = sceneReal;
}
void SceneSwap::NextScene() {
    engine().loadScene(scenenum);
}
QT_TYPE_INFO(SceneSwap)

void SceneSwap::reflect(TypeBuilder<SceneSwap>& t) {
    t.doc("Loads one scene on a first run and another once something is saved");
    t.field(QT_FIELD(scenenum))
        .doc("Build index its action loads")
        .field(QT_FIELD(sceneReal))
        .doc("Build index that replaces scenenum once \"Save\" holds one")
        .action("NextScene", &SceneSwap::NextScene);
}

void RestartLevelOnTrigger::onOverlapBegin(Collider& other) {
    // The tag test keeps other colliders that enter the volume from restarting the level.
    if (hasTag(other, "Player")) reloadActiveScene(engine());
}
QT_TYPE_INFO(RestartLevelOnTrigger)

void RestartLevelOnTrigger::reflect(TypeBuilder<RestartLevelOnTrigger>& t) {
    t.doc("Restarts the level when the heroine enters its volume");
}

void logo::NextScene() {
    anim->setTrigger("Next");
}
QT_TYPE_INFO(logo)

void logo::reflect(TypeBuilder<logo>& t) {
    t.doc("Fires the animator trigger \"Next\" of a logo (its action)");
    t.field(QT_FIELD(anim)).doc("The logo's animator").action("NextScene", &logo::NextScene);
}

} // namespace qt
