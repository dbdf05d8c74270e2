// UI elements.
#include "platform/ui.hpp"

#include "platform/engine.hpp"

#include <algorithm>

namespace qt {

void Button::reflect(TypeBuilder<Button>& t) {
    reflectBase(t);
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

void Button::onUiEvent(UiEvent e) {
    if (e == UiEvent::Click && interactable && enabled)
        engine().dispatch(*this, "onClick", [this] { onClick.invoke(engine()); });
}

void Image::reflect(TypeBuilder<Image>& t) {
    reflectBase(t);
    t.field("color", &Image::color);
}

namespace {
constexpr const char* kAlignNames[] = {"left", "center", "right"};
} // namespace

void FieldCodec<TextAlign>::load(TextAlign& v, const Json& j, LoadContext& c) {
    for (int i = 0; i < 3; ++i)
        if (j.is_string() && j.get<std::string>() == kAlignNames[i]) {
            v = TextAlign(i);
            return;
        }
    c.fail("\"left\", \"center\" or \"right\"", j);
}

Json FieldCodec<TextAlign>::dump(const TextAlign& v) {
    return kAlignNames[int(v)];
}

void Text::reflect(TypeBuilder<Text>& t) {
    reflectBase(t);
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
}

void Slider::setValue(float v) {
    value = std::clamp(v, std::min(min, max), std::max(min, max));
    onValueChanged.invoke(engine(), value);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    reflectBase(t);
    t.field("value", &Slider::value)
        .field("min", &Slider::min)
        .field("max", &Slider::max)
        .field("onValueChanged", &Slider::onValueChanged)
        .action("SetValue", &Slider::setValue);
}

void Dropdown::setValue(int v) {
    value = v;
    onValueChanged.invoke(engine(), value);
}

void Dropdown::reflect(TypeBuilder<Dropdown>& t) {
    reflectBase(t);
    t.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .action("SetValue", &Dropdown::setValue);
}

} // namespace qt
