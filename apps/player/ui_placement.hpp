// Where the UI goes on a window of any shape, and what a finger can press there. Panels (a
// top-level object whose children hold UI) are placed as wholes; on a touch screen, stacks of
// targets too tight for a fingertip spread out or flow into columns, a panel that cannot sit
// beside the rest of the UI is shown alone, and targets still small grow round their centre. No
// GL here: the player's UiLayer draws and hit-tests through it, and tests check it headless.
#pragma once

#include "player/frame/ui_list.hpp"
#include "player/screen_layout.hpp"

#include "platform/math.hpp"

#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qt {
class Dropdown;
class GameObject;
class Text;
class UiElement;
} // namespace qt

namespace qt::player {

/// Elements that take the pointer (what a designer puts down to be clicked or to block clicks):
/// Buttons, Images, Sliders and Dropdowns; Text is not one, so a label leaves the click to its
/// button.
bool takesPointer(const UiElement* u);
/// Does the object do something with a press (a button, slider, dropdown or script)?
bool handlesPointer(const GameObject& o);
/// The object that handles a press on `o`: it or its nearest ancestor that does, else `o`.
GameObject* handlerOf(GameObject* o);

/// A stack of rows (top to bottom, one left edge and width) laid out so that each row is at
/// least `need` high, keeping its gap between rows and its width, between `floor` and `ceiling`:
/// in one column if that fits, else in the fewest columns side by side (filled top to bottom,
/// left to right) whose width still takes a fingertip. The stack keeps its top where the room
/// below allows, else rises from the floor. Empty when the rows are high enough already or
/// nothing fits.
std::vector<Vec4> flowStack(std::span<const Vec4> rows, float need, float floor,
                            float ceiling = 1e30f);

/// Boxes under `need` on a side grown round their centre, no nearer than half the way to a
/// neighbour, nor out of their own box in `within`; what one side cannot take goes to the other.
std::vector<Vec4> growToReach(std::span<const Vec4> boxes, float need,
                              std::span<const Vec4> within);

class UiPlacement {
  public:
    using Entry = UiList::Entry;
    /// The height (UI units) a text's lines take when set at `size` in a box `width` wide.
    using MeasureText = std::function<float(const Text& t, float size, float width)>;
    /// Places this frame's UI (`shown`, depth first in scene order, as UiList gives it) on the
    /// window `l`. Looks at the shown UI only: its cost does not grow with the rest of the scene.
    /// With `measure`, a text whose lines wrap taller than its rect counts as tall as they are
    /// (a hint that takes two lines on a narrow window keeps clear of the buttons beside it).
    void update(const ScreenLayout& l, std::span<const Entry> shown,
                const MeasureText& measure = {});
    /// The height a text's lines are set at (UI units): its panel's scale, never under the
    /// layout's least text size (raised in proportion for text designed larger than body text).
    float textSize(const Text& t) const;
    /// Where an element is on the window, in UI units.
    Vec4 placed(const UiElement& u) const;
    /// How much larger than designed an element is drawn (its panel's scale).
    float scaleOf(const UiElement& u) const;
    /// Row `i` of a dropdown's open list, one of the dropdown's own size each: hanging below
    /// it, or standing above it where below would run out of the safe area.
    Vec4 optionRow(const Dropdown& d, std::size_t i) const;
    /// Is the object's UI set aside (not drawn, not hit) while a panel is shown alone?
    bool setAside(const GameObject& o) const { return aside_.count(&o) > 0; }
    /// The element under `p` that takes pointer events, or nullptr.
    GameObject* hit(std::span<const Entry> shown, Vec2 p) const;
    /// What a finger can press: each object that handles the pointer and is not covered where
    /// its box's centre is, with that box (UI units).
    struct Target {
        GameObject* object;
        Vec4 box;
        int option = -1; // a row of the object's open dropdown list, or -1
    };
    std::vector<Target> targets(std::span<const Entry> shown) const;

  private:
    struct Panel {
        const GameObject* root = nullptr;
        Vec4 from, to; // the designed box (reference pixels) and where it goes (UI units)
        float scale = 1;
        float smallest = 1e30f; // its smallest target's side, designed
    };
    struct Item; // an object shown this frame, with its boxes

    Vec4 placedInPanel(const UiElement& u) const;
    /// A text's box `at` grown to the height of its lines; any other element's box as it is.
    Vec4 textBox(const UiElement& u, Vec4 at) const;
    Panel fitPanel(Panel p, Vec4 region) const;
    void flowStacks(std::vector<Item>& items, const GameObject* group, float floor, float ceiling);
    void placeBesideOrAlone(std::vector<Item>& items, Panel& p);
    /// Texts outside panels that a narrow window put on other UI they were designed apart from
    /// move down or up out of its way in the safe area, or step aside where there is no room.
    void stepTextsAside(std::vector<Item>& items);
    void refresh(Item& it) const;

    ScreenLayout layout_;
    MeasureText measure_;
    std::vector<Panel> panels_;
    std::unordered_map<const GameObject*, std::size_t> panelOf_; // member object → its panel
    // A target moved on a touch screen: its box before and after; its elements follow.
    std::unordered_map<const GameObject*, std::pair<Vec4, Vec4>> moved_;
    std::unordered_set<const GameObject*> aside_;
};

} // namespace qt::player
