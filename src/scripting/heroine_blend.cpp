// Turning points of a cutscene walk that change the heroine's walk blend.
#include "scripting/heroine_blend.hpp"

#include "platform/tags.hpp"

namespace qt {

void mervaCutsceneAnim::onBegin() {
    anim->setFloat("Blend", 0.5f);
}

void mervaCutsceneAnim::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 1.0f);
}

void mervaCutsceneAnim::reflect(TypeBuilder<mervaCutsceneAnim>& t) {
    t.field("anim", &mervaCutsceneAnim::anim).field("tagName", &mervaCutsceneAnim::tagName);
}

void mervawalk::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 0.5f);
}

void mervawalk::reflect(TypeBuilder<mervawalk>& t) {
    t.field("anim", &mervawalk::anim).field("tagName", &mervawalk::tagName);
}

} // namespace qt
