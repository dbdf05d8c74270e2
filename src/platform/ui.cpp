// UI elements.
#include "platform/ui.hpp"

#include "platform/engine.hpp"
#include "platform/reflect_json.hpp"

#include <algorithm>

namespace qt {

// Gives the UI elements their reflected fields and the code that acts on input. Each reflect
// method first adds the shared rect through reflectBase, then its own fields, events and actions.
// A click reaches Button through onUiEvent, while Slider and Dropdown change through setValue,
// which stores the new value and then invokes onValueChanged with it.
QT_TYPE_INFO(Button)

void Button::reflect(TypeBuilder<Button>& t) {
    t.doc("A UI button in screen space");
    reflectBase(t);
    t.field(QT_FIELD(interactable))
        .doc("Takes clicks; a greyed-out button does not")
        .field(QT_FIELD(onClick))
        .doc("Actions called when it is clicked")
        .gesture(gesture::button<Button>([](const Button& b) -> GameObject* {
            // Yields the button's object only while a click would be accepted, the same two
            // conditions onUiEvent checks; otherwise null. Keep both tests in step.
            return b.enabled && b.interactable ? &b.gameObject() : nullptr;
        }));
}

void Button::onUiEvent(UiEvent e) {
    if (e == UiEvent::Click && interactable && enabled)
        engine().dispatch(*this, "onClick", [this] { onClick.invoke(engine()); });
}

QT_TYPE_INFO(Image)

void Image::reflect(TypeBuilder<Image>& t) {
    t.doc("A filled UI rectangle");
    reflectBase(t);
    t.field(QT_FIELD(color)).doc("Fill colour");
}

namespace {
// Indexed by the numeric value of TextAlign, so the order must match the enumerators: loading
// "right" finds index 2, which is TextAlign::Right, and dumping turns it back into "right".
constexpr const char* kAlignNames[] = {"left", "center", "right"};

void loadAlign(TextAlign& v, const Json& j, LoadContext& c) {
    for (int i = 0; i < 3; ++i)
        if (j.is_string() && j.get<std::string>() == kAlignNames[i]) {
            v = TextAlign(i);
            return;
        }
    // Reached for a non-string or an unmatched name; the comparison is case-sensitive, so "Left"
    // fails too. The old alignment stays in v.
    c.fail("\"left\", \"center\" or \"right\"", j);
}

Json dumpAlign(const TextAlign& v) {
    return kAlignNames[int(v)];
}
} // namespace

const ValueKind& KindOf<TextAlign>::kind() {
    static const ValueKind k = customKind<TextAlign, loadAlign, dumpAlign>("text alignment");
    return k;
}

QT_TYPE_INFO(Text)

void Text::reflect(TypeBuilder<Text>& t) {
    t.doc("A line of UI text");
    reflectBase(t);
    t.field(QT_FIELD(text))
        .doc("What it says")
        .field(QT_FIELD(fontSize))
        .doc("Letter height in reference pixels")
        .field(QT_FIELD(color))
        .doc("Text colour")
        .field(QT_FIELD(alignment))
        .doc("Where the line sits in its rectangle");
}

void Slider::setValue(float v) {
    // std::clamp needs its low bound first, so the ends are sorted here. A reversed slider with
    // min 10 and max 0 still works: setValue(12) stores 10.
    value = std::clamp(v, std::min(min, max), std::max(min, max));
    onValueChanged.invoke(engine(), value);
}

QT_TYPE_INFO(Slider)

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.doc("A UI slider that picks a number in a range");
    reflectBase(t);
    t.field(QT_FIELD(value))
        .doc("The number it shows now")
        .field(QT_FIELD(min))
        .doc("Value at the left end")
        .field(QT_FIELD(max))
        .doc("Value at the right end")
        .field(QT_FIELD(onValueChanged))
        .doc("Actions called with the new value when the user moves it")
        .action("SetValue", &Slider::setValue);
}

void Dropdown::setValue(int v) {
    // Stored before the event runs, so an action that reads the field sees the new index. Picking
    // the current index again still invokes the event.
    value = v;
    onValueChanged.invoke(engine(), value);
}

QT_TYPE_INFO(Dropdown)

void Dropdown::reflect(TypeBuilder<Dropdown>& t) {
    t.doc("A UI list that picks one of its options");
    reflectBase(t);
    t.field(QT_FIELD(options))
        .doc("The choices, in order")
        .field(QT_FIELD(value))
        .doc("Index of the chosen option")
        .field(QT_FIELD(onValueChanged))
        .doc("Actions called with the new index when the user picks one")
        .action("SetValue", &Dropdown::setValue);
}

} // namespace qt
