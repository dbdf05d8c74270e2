// The UI in screen space: drawing Buttons (interactable look, hover, press), Images, Text,
// Sliders and Dropdowns from their `rect` in reference pixels, placed on the window by the screen
// layout (UI units, see screen_layout.hpp), and the pointer on them: hover in /
// out, clicks (press and release on the same element), slider drags and dropdown lists. A press
// that lands on the UI is the UI's: the world does not see it.
#pragma once

#include "player/frame/ui_list.hpp"
#include "player/screen_layout.hpp"
#include "player/ui_placement.hpp"

#include "platform/math.hpp"
#include "platform/ref.hpp"

#include <span>
#include <string>
#include <vector>

namespace qt {
class Engine;
class GameObject;
class UiElement;
class Slider;
class Dropdown;
class Text;
} // namespace qt

namespace qt::player {

class Renderer;
class FontFace;

class UiLayer {
  public:
    /// The window's layout for this frame (before pointer and draw): places the UI on it
    /// (UiPlacement), with texts as tall as their lines set in `face` when one is given.
    void setLayout(const ScreenLayout& l, Engine& e, const FontFace* face = nullptr);
    /// Where an element is on the window, in UI units.
    Vec4 placed(const UiElement& u) const { return placement_.placed(u); }
    /// How much larger than designed an element is drawn (its panel's scale).
    float scaleOf(const UiElement& u) const { return placement_.scaleOf(u); }
    /// The height a text's lines are set at (UI units): UiPlacement::textSize.
    float textSizeOf(const Text& t) const;
    /// Feed the pointer (UI units, origin bottom left). Returns true while the UI owns the
    /// pointer (a press that began on an element, until its release). A touch hovers only
    /// while the finger is down: once it lifts, nothing stays highlighted.
    bool pointer(Engine& e, Vec2 p, bool held, bool touch = false);
    /// The element the pointer hovers (highlighted), or nullptr.
    GameObject* hovered() const { return hovered_.get(); }
    void draw(Renderer& r, Engine& e) const;
    /// Forget hover, press and open lists (a new scene).
    void reset();
    /// The element under `p` that takes pointer events, or nullptr.
    GameObject* hit(Engine& e, Vec2 p) const;
    /// What a finger can press: every shown object with a button, slider, dropdown or script
    /// on a pointer-taking element that nothing covers, with the box (UI units) that takes its
    /// presses.
    /// An open dropdown's list rows are targets too, and take the presses over what they cover.
    using Target = UiPlacement::Target;
    std::vector<Target> targets(Engine& e) const;
    /// A text as it shows: its lines' box (UI units), the height of a line's box (UI units), and
    /// whether a word had to be cut to fit.
    struct ShownText {
        GameObject* object;
        const std::string* text;
        Vec4 box;
        float size;
        bool cut;
    };
    /// Every text a player can see: not set aside, not empty, and not under another panel's UI
    /// drawn over it where its lines' middle is.
    std::vector<ShownText> texts(Engine& e, const FontFace& face) const;

  private:
    using Entry = UiList::Entry;
    /// The shown UI, from a list kept between frames (valid until the next call).
    std::span<const Entry> collect(Engine& e) const { return list_.collect(e); }
    int dropdownOption(const Dropdown& d, Vec2 p) const;
    void setSlider(Engine& e, Slider& s, float x) const;

    ScreenLayout layout_;
    UiPlacement placement_;
    Ref<GameObject> hovered_, pressed_;
    Ref<Slider> dragging_;
    Ref<Dropdown> open_;
    bool captured_ = false;
    bool wasHeld_ = false;
    mutable UiList list_;
};

} // namespace qt::player
