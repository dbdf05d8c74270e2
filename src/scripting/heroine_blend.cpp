// Turning points of a cutscene walk that change the heroine's walk blend.
#include "scripting/heroine_blend.hpp"

#include "platform/reflect.hpp"
#include "platform/tags.hpp"

namespace qt {

void mervaCutsceneAnim::onBegin() {
    // Gives the walker a known blend from the start, whatever the animator's own default is.
    anim->setFloat("Blend", 0.5f);
}

// There is no exit handler, so 1.0 stays after the collider leaves, until another writer such as
// mervawalk changes the same parameter.
void mervaCutsceneAnim::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 1.0f);
}

QT_TYPE_INFO(mervaCutsceneAnim)

void mervaCutsceneAnim::reflect(TypeBuilder<mervaCutsceneAnim>& t) {
    t.doc("Sets a walker's \"Blend\" to 1 when something with the tag enters (0.5 until then)");
    t.field(QT_FIELD(anim))
        .doc("The walker's animator")
        .field(QT_FIELD(tagName))
        .doc("Tag of what sets it off");
}

// Unlike mervaCutsceneAnim this sets nothing at the start; until the first entry "Blend" stays as
// others left it. When both volumes drive one animator, the last one entered decides the value.
void mervawalk::onOverlapBegin(Collider& other) {
    if (!hasTag(other, tagName)) return;
    log("Player Touched Me");
    anim->setFloat("Blend", 0.5f);
}

QT_TYPE_INFO(mervawalk)

void mervawalk::reflect(TypeBuilder<mervawalk>& t) {
    t.doc("Sets a walker's \"Blend\" to 0.5 when something with the tag enters");
    t.field(QT_FIELD(anim))
        .doc("The walker's animator")
        .field(QT_FIELD(tagName))
        .doc("Tag of what sets it off");
}

} // namespace qt
