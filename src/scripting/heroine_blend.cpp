// Turning points of a cutscene walk that change the heroine's walk blend.
#include "scripting/heroine_blend.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

// Sets the animator's Blend value at points along a walk; neither class keeps state, so whichever
// volume was entered last decides the value.
void mervaCutsceneAnim::onBegin() {
    anim->setFloat("Blend", 0.5f);
}

void mervaCutsceneAnim::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 1.0f);
}

QT_TYPE_INFO(mervaCutsceneAnim)

void mervaCutsceneAnim::reflect(TypeBuilder<mervaCutsceneAnim>& t) {
    t.field(QT_FIELD(anim)).field(QT_FIELD(tagName));
}

void mervawalk::onOverlapBegin(Collider& other) {
    // The tag is a scene field, so the volume can answer to another collider; the log text stays
    // the same whatever the tag.
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 0.5f);
}

QT_TYPE_INFO(mervawalk)

void mervawalk::reflect(TypeBuilder<mervawalk>& t) {
    t.field(QT_FIELD(anim)).field(QT_FIELD(tagName));
}

} // namespace qt
