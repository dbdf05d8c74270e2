// UI drawing and pointer handling, on the placement UiPlacement works out.
#include "player/ui_layer.hpp"

#include "player/gl_renderer.hpp"
#include "player/text/text_layout.hpp"

#include "platform/behaviour.hpp"
#include "platform/engine.hpp"
#include "platform/reflect.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qt::player {

namespace {

// The left and bottom edges belong to the box, the right and top ones do not, so of two rows
// sharing an edge only one claims a point on it. A box at x 10 that is 20 wide takes x 10 but not
// x 30.
bool inside(Vec4 r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

// Factors above 1 brighten, and the clamp keeps channels in range: 0.93 at 1.08 would be 1.004 and
// becomes 1. Alpha is left alone.
Color shade(Color c, float f) {
    return Color(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
                 std::clamp(c.b * f, 0.0f, 1.0f), c.a);
}

// Draws only the lines layoutText kept; it has already wrapped and aligned them and left out those
// that fall off the screen.
void drawTextBlock(Renderer& r, const Text& t, Vec4 rect, Vec2 screen, float size) {
    const TextBlock block = layoutText(r.face(), t.text, size, rect, t.alignment, screen);
    for (const TextLine& l : block.lines) r.text(l.x, l.bottom, l.text, block.size, t.color);
}

// Six tenths of the box height, at most 28: a box 40 high gives 24. The closed label and the open
// rows both use it, so their text matches.
float dropdownTextSize(const Dropdown& d) {
    return std::min(d.rect.w * 0.6f, 28.0f);
}

const Color kLight(0.93f, 0.92f, 0.89f, 1.0f);
const Color kInk(0.16f, 0.17f, 0.2f, 1.0f);

// A button's face over a darker lip, with a soft shadow under it: pressed, the face sinks onto
// the lip. The face stays inside the button's box, which is what takes the presses.
void drawButtonFace(Renderer& r, Vec4 box, Color face, bool pressed, bool live) {
    live = live && face.a > 0.6f; // a see-through face (a whole-screen tap area) stays flat
    const float radius = std::min(box.w * 0.3f, 16.0f);
    // A box 40 high gets a lip of 3.2, one 20 high is raised from 1.6 to 2, and one 100 high stops
    // at 5. The face is shortened by the lip, so its top edge stays put and only its lower edge
    // moves on a press.
    const float lip = live ? (pressed ? 1.0f : std::clamp(box.w * 0.08f, 2.0f, 5.0f)) : 0.0f;
    if (live) {
        const Vec4 shadow(box.x + 1, box.y - (pressed ? 1.0f : 2.5f), box.z - 2, box.w);
        r.roundedRect(shadow, radius, Color(0.05f, 0.06f, 0.1f, pressed ? 0.12f : 0.2f));
        // Drawn at full size before the face; the strip the face leaves uncovered is the lip.
        r.roundedRect(box, radius, shade(face, 0.72f));
    }
    r.roundedRect(Vec4(box.x, box.y + lip, box.z, box.w - lip), radius, face);
    // A light band along the top: the face catches the light as the blocks' top edges do.
    if (live && box.w > 12)
        r.roundedRect(Vec4(box.x + radius * 0.5f, box.y + box.w - 3.5f, box.z - radius, 2.0f), 1.0f,
                      Color(1, 1, 1, pressed ? 0.12f : 0.35f));
}

} // namespace

float UiLayer::textSizeOf(const Text& t) const {
    return placement_.textSize(t);
}

void UiLayer::setLayout(const ScreenLayout& l, Engine& e, const FontFace* face) {
    layout_ = l;
    // Stays empty when there is no face, so placement then runs without text measuring.
    UiPlacement::MeasureText measure;
    if (face)
        measure = [face](const Text& t, float size, float width) {
            return textHeight(*face, t.text, size, width);
        };
    placement_.update(l, collect(e), measure);
}

std::vector<UiLayer::Target> UiLayer::targets(Engine& e) const {
    std::vector<Target> out = placement_.targets(collect(e));
    const Dropdown* d = open_.get();
    if (!d) return out;
    std::vector<Target> rows;
    for (std::size_t i = 0; i < d->options.size(); ++i)
        rows.push_back({&d->gameObject(), placement_.optionRow(*d, i), int(i)});
    // An element goes when its centre lies under an open row; one that is only partly covered
    // stays. The rows are appended after this, since each would otherwise remove itself by its own
    // centre.
    std::erase_if(out, [&](const Target& t) {
        const Vec2 c(t.box.x + t.box.z * 0.5f, t.box.y + t.box.w * 0.5f);
        return std::any_of(rows.begin(), rows.end(),
                           [&](const Target& r) { return inside(r.box, c); });
    });
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

GameObject* UiLayer::hit(Engine& e, Vec2 p) const {
    return placement_.hit(collect(e), p);
}

// Gives the index of the first row holding the point, or -1 when none does.
int UiLayer::dropdownOption(const Dropdown& d, Vec2 p) const {
    for (std::size_t i = 0; i < d.options.size(); ++i)
        if (inside(placement_.optionRow(d, i), p)) return int(i);
    return -1;
}

// Maps x across the slider's box onto min..max: in a box at 100 that is 200 wide, x 150 is a
// quarter of the way, so 0 to 10 gives 2.5. A box without width gives min.
void UiLayer::setSlider(Engine& e, Slider& s, float x) const {
    const Vec4 r = placed(s);
    const float f = r.z > 0 ? std::clamp((x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
    const float v = s.min + (s.max - s.min) * f;
    // A pointer held still queues nothing more once the value matches.
    if (v == s.value) return;
    if (const ActionInfo* a = s.typeInfo()->findAction("SetValue")) e.queueAction(s, *a, v);
}

// Presses and releases are found by comparing `held` with the previous call, so this has to see
// each change of it. The result tells whether the UI owns the pointer, from the press up to and
// including the release.
bool UiLayer::pointer(Engine& e, Vec2 p, bool held, bool touch) {
    const bool down = held && !wasHeld_, up = !held && wasHeld_;
    wasHeld_ = held;

    GameObject* under = hit(e, p);
    GameObject* target = under ? handlerOf(under) : nullptr;
    // Open rows are drawn on top, so they win over whatever lies beneath and count as the
    // dropdown's own object.
    if (Dropdown* d = open_.get(); d && dropdownOption(*d, p) >= 0) target = &d->gameObject();
    // A lifted finger points at nothing: what it touched must not stay lit. The click below
    // still goes to the element it was lifted from.
    GameObject* const releasedOn = target;
    if (touch && !held) target = nullptr;
    if (target != hovered_.get()) {
        if (GameObject* old = hovered_.get()) e.queueUiEvent(*old, UiEvent::HoverOut);
        if (target) e.queueUiEvent(*target, UiEvent::HoverIn);
        hovered_ = Ref<GameObject>(target);
    }

    if (down) {
        if (Dropdown* d = open_.get()) {
            const int option = dropdownOption(*d, p);
            // Any press closes the list. One on a row also picks it and ends here; one elsewhere
            // carries on as an ordinary press.
            open_.reset();
            if (option >= 0) {
                if (const ActionInfo* a = d->typeInfo()->findAction("SetValue"))
                    e.queueAction(*d, *a, option);
                // pressed_ stays empty, so the release makes no click and does not open the list
                // again.
                captured_ = true;
                return true;
            }
        }
        // Decided once at the press: a drag that starts on no handler stays outside the UI even if
        // it crosses a button.
        captured_ = target != nullptr;
        pressed_ = Ref<GameObject>(target);
        if (target)
            if (auto* s = target->getComponent<Slider>(); s && s->enabled) {
                dragging_ = Ref<Slider>(s);
                setSlider(e, *s, p.x);
            }
    } else if (held) {
        // The drag goes on when the pointer leaves the box; setSlider clamps it to the ends.
        if (Slider* s = dragging_.get()) setSlider(e, *s, p.x);
    } else if (up) {
        GameObject* was = pressed_.get();
        // Sliding off before letting go cancels the click. This compares releasedOn because target
        // is already null for a lifted finger.
        if (was && was == releasedOn) {
            e.queueUiEvent(*was, UiEvent::Click);
            if (auto* d = was->getComponent<Dropdown>(); d && d->enabled) open_ = Ref<Dropdown>(d);
        }
        pressed_.reset();
        dragging_.reset();
        // Saved before clearing, so the release itself still counts as the UI's.
        const bool was_captured = captured_;
        captured_ = false;
        return was_captured;
    }
    return captured_;
}

// wasHeld_ is kept, so a pointer held through the reset does not read as a new press, and its
// release clicks nothing.
void UiLayer::reset() {
    hovered_.reset();
    pressed_.reset();
    dragging_.reset();
    open_.reset();
    captured_ = false;
    list_.forget();
}

void UiLayer::draw(Renderer& r, Engine& e) const {
    // Entries are painted in collected order, later ones over earlier ones.
    for (const Entry& en : collect(e)) {
        if (placement_.setAside(*en.object)) continue;
        const Button* button = en.object->getComponent<Button>();
        for (const UiElement* u : en.elements) {
            if (auto* img = dynamic_cast<const Image*>(u)) {
                Color c = img->color;
                if (button && button->enabled) {
                    const bool pressed = pressed_.get() == en.object;
                    // Disabled wins over pressed, and pressed over hovered. Disabled moves each
                    // channel 60% towards 0.6, so 1 becomes 0.76, and fades the alpha.
                    if (!button->interactable)
                        c = Color(Vec3(glm::mix(Vec3(c), Vec3(0.6f), 0.6f)), c.a * 0.6f);
                    else if (pressed)
                        c = shade(c, 0.9f);
                    else if (hovered_.get() == en.object)
                        c = shade(c, 1.08f);
                    drawButtonFace(r, placed(*img), c, pressed, button->interactable);
                    continue;
                }
                r.rect(placed(*img), c);
            } else if (auto* b = dynamic_cast<const Button*>(u)) {
                if (en.object->getComponent<Image>()) continue; // the image is its face
                const bool pressed = pressed_.get() == en.object;
                Color c = kLight;
                if (!b->interactable)
                    c = Color(0.7f, 0.7f, 0.7f, 0.6f);
                else if (pressed)
                    c = shade(c, 0.9f);
                else if (hovered_.get() == en.object)
                    c = Color(1, 1, 1, 1);
                drawButtonFace(r, placed(*b), c, pressed, b->interactable);
            } else if (auto* t = dynamic_cast<const Text*>(u)) {
                drawTextBlock(r, *t, placed(*t), layout_.uiSize, textSizeOf(*t));
            } else if (auto* s = dynamic_cast<const Slider*>(u)) {
                const Vec4 rc = placed(*s);
                const float span = s->max - s->min;
                // A zero span would divide by zero. A reversed range still works: from 10 down to
                // 0, a value of 2.5 gives 0.75.
                const float f = span != 0 ? std::clamp((s->value - s->min) / span, 0.0f, 1.0f) : 0;
                const float th = std::max(4.0f, rc.w * 0.25f);
                const float cy = rc.y + rc.w / 2;
                r.roundedRect(Vec4(rc.x, cy - th / 2, rc.z, th), th / 2,
                              Color(0.3f, 0.32f, 0.36f, 0.8f));
                r.roundedRect(Vec4(rc.x, cy - th / 2, rc.z * f, th), th / 2,
                              Color(0.95f, 0.72f, 0.3f, 1));
                const float hw = std::max(10.0f, rc.w * 0.6f);
                // The knob is centred on the value, as setSlider reads x, so at either end half of
                // it hangs outside the box.
                const Vec4 knob(rc.x + rc.z * f - hw / 2, cy - hw / 2, hw, hw);
                r.roundedRect(Vec4(knob.x - 2, knob.y - 2, knob.z + 4, knob.w + 4), hw / 2 + 2,
                              kInk);
                // A dragged knob stays lit even when the pointer has left it.
                r.roundedRect(knob, hw / 2,
                              hovered_.get() == en.object || dragging_.get() == s
                                  ? Color(1, 1, 1, 1)
                                  : kLight);
            } else if (auto* d = dynamic_cast<const Dropdown*>(u)) {
                const Vec4 rc = placed(*d);
                drawButtonFace(r, rc, hovered_.get() == en.object ? Color(1, 1, 1, 1) : kLight,
                               false, true);
                const float size = dropdownTextSize(*d);
                // A value outside the options, such as -1, shows an empty label.
                const std::string label = d->value >= 0 && d->value < int(d->options.size())
                                              ? d->options[std::size_t(d->value)]
                                              : "";
                r.text(rc.x + 10, rc.y + (rc.w - size) / 2, label, size, kInk);
                const float ax = rc.x + rc.z - rc.w * 0.6f, ay = rc.y + rc.w / 2;
                const float s3 = rc.w * 0.18f;
                r.triangle(Vec3(ax - s3, ay + s3 / 2, 0), Vec3(ax + s3, ay + s3 / 2, 0),
                           Vec3(ax, ay - s3 / 2, 0), kInk);
            }
        }
    }
    // An open list is drawn over everything else.
    if (const Dropdown* d = open_.get()) {
        const float size = dropdownTextSize(*d);
        for (std::size_t i = 0; i < d->options.size(); ++i) {
            // The same rows that dropdownOption tests, so what is drawn is what a press picks.
            const Vec4 row = placement_.optionRow(*d, i);
            r.rect(row, int(i) == d->value ? Color(0.98f, 0.85f, 0.55f, 1) : kLight);
            r.frame(row, 1, kInk);
            r.text(row.x + 10, row.y + (row.w - size) / 2, d->options[i], size, kInk);
        }
    }
}

} // namespace qt::player
