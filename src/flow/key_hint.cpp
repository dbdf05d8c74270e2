// KeyHint: the hint's text and the key-only objects follow whether a keyboard was used.
#include "flow/key_hint.hpp"

#include "platform/input.hpp"
#include "platform/reflect.hpp"
#include "platform/ui.hpp"

namespace qt {

// Sets the hint's text and the visibility of the key-only objects from one input flag, which
// show() reads afresh. onBegin calls it so that the hint is right from the start, and onTick
// repeats it so that a key pressed later is noticed.
void KeyHint::onBegin() {
    show();
}

void KeyHint::onTick() {
    show();
}

void KeyHint::show() {
    const bool keyboard = input().keyboardUsed();
    // On an object without a Text, the key-only objects are still switched.
    if (Text* t = gameObject().getComponent<Text>())
        t->text = keyboard && !keys.empty() ? keys : touch;
    for (const auto& g : keyOnly)
        if (g) g->setActive(keyboard);
}

QT_TYPE_INFO(KeyHint)

void KeyHint::reflect(TypeBuilder<KeyHint>& t) {
    t.doc("A hint that names keys only once the player has pressed a key")
        .field(QT_FIELD(touch))
        .doc("What the hint says on a touch screen")
        .field(QT_FIELD(keys))
        .doc("What it says once a key has gone down (empty: the touch text)")
        .field(QT_FIELD(keyOnly))
        .doc("Objects shown only once a key has gone down");
}

} // namespace qt
