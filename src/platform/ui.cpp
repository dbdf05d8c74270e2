// UI elements.
#include "platform/ui.hpp"

#include "platform/engine.hpp"
#include "platform/reflect_json.hpp"

#include <algorithm>

namespace qt {

QT_TYPE_INFO(Button)

void Button::reflect(TypeBuilder<Button>& t) {
    reflectBase(t);
    t.field(QT_FIELD(interactable)).field(QT_FIELD(onClick));
}

void Button::onUiEvent(UiEvent e) {
    if (e == UiEvent::Click && interactable && enabled)
        engine().dispatch(*this, "onClick", [this] { onClick.invoke(engine()); });
}

QT_TYPE_INFO(Image)

void Image::reflect(TypeBuilder<Image>& t) {
    reflectBase(t);
    t.field(QT_FIELD(color));
}

namespace {
constexpr const char* kAlignNames[] = {"left", "center", "right"};

void loadAlign(TextAlign& v, const Json& j, LoadContext& c) {
    for (int i = 0; i < 3; ++i)
        if (j.is_string() && j.get<std::string>() == kAlignNames[i]) {
            v = TextAlign(i);
            return;
        }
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
    reflectBase(t);
    t.field(QT_FIELD(text))
        .field(QT_FIELD(fontSize))
        .field(QT_FIELD(color))
        .field(QT_FIELD(alignment));
}

void Slider::setValue(float v) {
    value = std::clamp(v, std::min(min, max), std::max(min, max));
    onValueChanged.invoke(engine(), value);
}

QT_TYPE_INFO(Slider)

void Slider::reflect(TypeBuilder<Slider>& t) {
    reflectBase(t);
    t.field(QT_FIELD(value))
        .field(QT_FIELD(min))
        .field(QT_FIELD(max))
        .field(QT_FIELD(onValueChanged))
        .action("SetValue", &Slider::setValue);
}

void Dropdown::setValue(int v) {
    value = v;
    onValueChanged.invoke(engine(), value);
}

QT_TYPE_INFO(Dropdown)

void Dropdown::reflect(TypeBuilder<Dropdown>& t) {
    reflectBase(t);
    t.field(QT_FIELD(options))
        .field(QT_FIELD(value))
        .field(QT_FIELD(onValueChanged))
        .action("SetValue", &Dropdown::setValue);
}

} // namespace qt
