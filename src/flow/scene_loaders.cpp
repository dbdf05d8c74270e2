// Scene-loading behaviours; each one is a single request to the engine's loader.
#include "flow/scene_loaders.hpp"

#include "flow/progress.hpp"
#include "flow/scene_order.hpp"
#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Turns button events, animation events and volume entries into scene loads. The relative loads go
// through the helpers in scene_order.hpp, while gotoMain and SceneSwap pass an index straight to
// the engine. SceneSwap also changes state as it runs: its tick picks the index that its action
// later loads.
void goNext::NextScene() {
    loadNextScene(engine());
}
QT_TYPE_INFO(goNext)

void goNext::reflect(TypeBuilder<goNext>& t) {
    t.action("NextScene", &goNext::NextScene);
}

void levelchanger::nextl() {
    loadNextScene(engine());
}
QT_TYPE_INFO(levelchanger)

void levelchanger::reflect(TypeBuilder<levelchanger>& t) {
    t.action("nextl", &levelchanger::nextl);
}

void gotoMain::sceneSwoosh() {
    engine().loadScene(sceneNumber);
}
void gotoMain::sceneToGo(int sceneNumberr) {
    engine().loadScene(sceneNumberr);
}
QT_TYPE_INFO(gotoMain)

void gotoMain::reflect(TypeBuilder<gotoMain>& t) {
    t.field(QT_FIELD(sceneNumber))
        .action("sceneSwoosh", &gotoMain::sceneSwoosh)
        .action("sceneToGo", &gotoMain::sceneToGo);
}

void SceneSwap::onTick() {
    // The overwrite loses the designed scenenum, so clearing the save later in the same scene does
    // not bring it back. A save made in scene 0 reads as no save, because 0 >= 1 fails.
    if (engine().settings().get(kSaveKey, 0) >= 1) scenenum = sceneReal;
}
// A press before the stored save has been noticed by a tick still loads the designed scenenum.
void SceneSwap::NextScene() {
    engine().loadScene(scenenum);
}
QT_TYPE_INFO(SceneSwap)

void SceneSwap::reflect(TypeBuilder<SceneSwap>& t) {
    t.field(QT_FIELD(scenenum))
        .field(QT_FIELD(sceneReal))
        .action("NextScene", &SceneSwap::NextScene);
}

void RestartLevelOnTrigger::onOverlapBegin(Collider& other) {
    if (hasTag(other, "Player")) reloadActiveScene(engine());
}
QT_TYPE_INFO(RestartLevelOnTrigger)

void RestartLevelOnTrigger::reflect(TypeBuilder<RestartLevelOnTrigger>&) {}

void logo::NextScene() {
    anim->setTrigger("Next");
}
QT_TYPE_INFO(logo)

void logo::reflect(TypeBuilder<logo>& t) {
    t.field(QT_FIELD(anim)).action("NextScene", &logo::NextScene);
}

} // namespace qt
