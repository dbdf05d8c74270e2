// UI elements laid out in screen space: `rect` is [x, y, w, h] in reference pixels of the screen
// (origin bottom left). Clicks and hovers reach behaviours on the element's object as onUiClick /
// onUiHoverIn / onUiHoverOut; a Button also invokes its onClick while interactable.
#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/reflect_decl.hpp"

#include <string>
#include <vector>

namespace qt {

class UiElement : public Component {
  public:
    Vec4 rect{0, 0, 0, 0};
    using Self = UiElement; // each element's QT_COMPONENT names its own
    template <class T> static void reflectBase(TypeBuilder<T>& t) {
        t.field(QT_FIELD(rect))
            .shownAs("rect [x, y, w, h]")
            .doc("Place and size [x, y, w, h] in reference pixels of the screen");
    }
};

class Button final : public UiElement {
    QT_COMPONENT(Button)
    bool interactable = true;
    Event onClick;
    static void reflect(TypeBuilder<Button>& t);

  protected:
    void onUiEvent(UiEvent e) override;
};

class Image final : public UiElement {
    QT_COMPONENT(Image)
    Color color{1, 1, 1, 1};
    static void reflect(TypeBuilder<Image>& t);
};

/// How a Text's lines sit in its rect: "left", "center" (the default) or "right".
enum class TextAlign { Left, Center, Right };

template <> struct KindOf<TextAlign> {
    static const ValueKind& kind(); // "text alignment"
};

/// Text wraps to its rect's width (word by word; a word too wide for a whole line ends in an
/// ellipsis) and stays on the screen.
class Text final : public UiElement {
    QT_COMPONENT(Text)
    std::string text;
    float fontSize = 24;
    Color color{0, 0, 0, 1};
    TextAlign alignment = TextAlign::Center;
    static void reflect(TypeBuilder<Text>& t);
};

class Slider final : public UiElement {
    QT_COMPONENT(Slider)
    float value = 0;
    float min = 0;
    float max = 1;
    Event onValueChanged;
    /// Set the value (clamped to min..max) and invoke onValueChanged with it.
    void setValue(float v);
    static void reflect(TypeBuilder<Slider>& t);
};

class Dropdown final : public UiElement {
    QT_COMPONENT(Dropdown)
    std::vector<std::string> options;
    int value = 0;
    Event onValueChanged;
    void setValue(int v);
    static void reflect(TypeBuilder<Dropdown>& t);
};

} // namespace qt
