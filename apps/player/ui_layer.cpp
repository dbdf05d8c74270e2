// UI drawing and pointer handling.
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

bool inside(Vec4 r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

// Pointer targets: what a designer puts down to be clicked or to block clicks. Text is not one,
// so a label on a button leaves the click to the button.
bool takesPointer(const UiElement* u) {
    return dynamic_cast<const Button*>(u) || dynamic_cast<const Image*>(u) ||
           dynamic_cast<const Slider*>(u) || dynamic_cast<const Dropdown*>(u);
}

Color shade(Color c, float f) {
    return Color(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
                 std::clamp(c.b * f, 0.0f, 1.0f), c.a);
}

void drawTextBlock(Renderer& r, const Text& t, Vec4 rect, Vec2 screen, float scale) {
    const TextBlock block =
        layoutText(r.face(), t.text, std::max(4.0f, t.fontSize * scale), rect, t.alignment, screen);
    for (const TextLine& l : block.lines) r.text(l.x, l.bottom, l.text, block.size, t.color);
}

// A dropdown's open list hangs below it (placed at `r`), one row of its own height each.
Vec4 optionRow(Vec4 r, std::size_t i) {
    return Vec4(r.x, r.y - r.w * float(i + 1), r.z, r.w);
}

float dropdownTextSize(const Dropdown& d) {
    return std::min(d.rect.w * 0.6f, 28.0f);
}

const Color kLight(0.93f, 0.92f, 0.89f, 1.0f);
const Color kInk(0.16f, 0.17f, 0.2f, 1.0f);

bool spans(Vec4 r, Vec2 ref) {
    return (r.x <= 40 && r.x + r.z >= ref.x - 40) || (r.y <= 40 && r.y + r.w >= ref.y - 40);
}

Vec4 unite(Vec4 a, Vec4 b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Vec4(x0, y0, std::max(a.x + a.z, b.x + b.z) - x0, std::max(a.y + a.w, b.y + b.w) - y0);
}

bool sameRect(Vec4 a, Vec4 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.z - b.z) < 0.01f && std::abs(a.w - b.w) < 0.01f;
}

bool handlesPointer(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get()) ||
            dynamic_cast<Dropdown*>(c.get()) || dynamic_cast<Behaviour*>(c.get()))
            return true;
    return false;
}

// Grows the span [lo, lo + size) to `need`, half on each side, but no nearer than half the way to
// a neighbour on either side (`roomLo`, `roomHi`); what one side cannot take goes to the other.
void growSpan(float& lo, float& size, float need, float roomLo, float roomHi) {
    const float more = need - size;
    if (more <= 0) return;
    float down = std::min(more * 0.5f, roomLo), up = std::min(more * 0.5f, roomHi);
    down = std::min(roomLo, more - up);
    up = std::min(roomHi, more - down);
    lo -= std::max(down, 0.0f);
    size += std::max(down, 0.0f) + std::max(up, 0.0f);
}

// Panels and touch targets are found again each frame: kept between frames, they would hold
// objects a scene change destroyed.
void visitAll(const Transform& t, std::vector<const UiElement*>& out) {
    GameObject& o = t.gameObject();
    if (!o.activeSelf()) return;
    for (const auto& c : o.components())
        if (auto* u = dynamic_cast<const UiElement*>(c.get()); u && u->enabled) out.push_back(u);
    for (const Transform* ch : t.children()) visitAll(*ch, out);
}

} // namespace

void UiLayer::setLayout(const ScreenLayout& l, Engine& e) {
    layout_ = l;
    panelOf_.clear();
    grown_.clear();
    const Vec2 ref = l.reference;
    const float margin = 8.0f;
    // Panels: placed as a whole by their box, scaled down to fit the safe area, or up until
    // their smallest touch target is a fingertip wide (never past the safe area).
    for (const Transform* root : e.roots()) {
        if (root->children().empty() || !root->gameObject().activeSelf()) continue;
        std::vector<const UiElement*> members;
        for (const Transform* ch : root->children()) visitAll(*ch, members);
        std::optional<Vec4> box;
        float smallest = 1e30f;
        for (const UiElement* u : members) {
            if (spans(u->rect, ref)) continue;
            box = box ? unite(*box, u->rect) : u->rect;
            if (takesPointer(u) && handlesPointer(u->gameObject()))
                smallest = std::min({smallest, u->rect.z, u->rect.w});
        }
        if (!box || box->z <= 0 || box->w <= 0) continue;
        const Vec4 at = l.place(*box, false);
        const float fits =
            std::min((l.safe.z - 2 * margin) / box->z, (l.safe.w - 2 * margin) / box->w);
        const float wants = smallest < 1e29f && l.minTouch > 0 ? l.minTouch / smallest : 1.0f;
        const float k = std::max(std::min(std::max(1.0f, wants), fits), 0.05f);
        Vec2 size = Vec2(box->z, box->w) * k;
        Vec2 origin = Vec2(at.x + at.z * 0.5f, at.y + at.w * 0.5f) - size * 0.5f;
        const Vec2 lo(l.safe.x + margin, l.safe.y + margin);
        const Vec2 hi = Vec2(l.safe.x + l.safe.z, l.safe.y + l.safe.w) - size - margin;
        origin = Vec2(std::clamp(origin.x, lo.x, std::max(lo.x, hi.x)),
                      std::clamp(origin.y, lo.y, std::max(lo.y, hi.y)));
        if (k == 1.0f && sameRect(Vec4(origin, size), at)) origin = Vec2(at.x, at.y);
        for (const UiElement* u : members)
            panelOf_[&u->gameObject()] = Panel{*box, Vec4(origin, size), k};
    }
    if (l.minTouch <= 0) return;
    // Touch targets smaller than a fingertip grow round their centre, as far as their
    // neighbours leave room.
    std::vector<std::pair<const GameObject*, Vec4>> boxes;
    for (const Entry& en : collect(e)) {
        if (!handlesPointer(*en.object)) continue;
        std::optional<Vec4> b;
        for (const UiElement* u : en.elements)
            if (takesPointer(u)) b = b ? unite(*b, placedInPanel(*u)) : placedInPanel(*u);
        if (b && !spans(*b, l.uiSize)) boxes.emplace_back(en.object, *b);
    }
    for (const auto& [object, b] : boxes) {
        if (b.z >= l.minTouch && b.w >= l.minTouch) continue;
        float left = 1e30f, right = 1e30f, below = 1e30f, above = 1e30f;
        const float need = l.minTouch;
        for (const auto& [other, o] : boxes) {
            if (other == object) continue;
            const bool rowsMeet =
                o.y < b.y + std::max(b.w, need) && b.y + b.w > o.y - need && o.y + o.w > b.y - need;
            const bool columnsMeet = o.x < b.x + b.z + need && o.x + o.z > b.x - need;
            if (rowsMeet && o.x >= b.x + b.z) right = std::min(right, (o.x - b.x - b.z) * 0.5f);
            if (rowsMeet && o.x + o.z <= b.x) left = std::min(left, (b.x - o.x - o.z) * 0.5f);
            if (columnsMeet && o.y >= b.y + b.w) above = std::min(above, (o.y - b.y - b.w) * 0.5f);
            if (columnsMeet && o.y + o.w <= b.y) below = std::min(below, (b.y - o.y - o.w) * 0.5f);
        }
        Vec4 g = b;
        growSpan(g.x, g.z, need, left, right);
        growSpan(g.y, g.w, need, below, above);
        grown_[object] = {b, g};
    }
}

Vec4 UiLayer::placedInPanel(const UiElement& u) const {
    const auto p = panelOf_.find(&u.gameObject());
    if (p == panelOf_.end() || spans(u.rect, layout_.reference))
        return layout_.place(u.rect, dynamic_cast<const Text*>(&u) != nullptr);
    const Panel& pn = p->second;
    return Vec4(pn.to.x + (u.rect.x - pn.from.x) * pn.scale,
                pn.to.y + (u.rect.y - pn.from.y) * pn.scale, u.rect.z * pn.scale,
                u.rect.w * pn.scale);
}

Vec4 UiLayer::placed(const UiElement& u) const {
    const Vec4 base = placedInPanel(u);
    const auto g = grown_.find(&u.gameObject());
    // The target's face and label grow with it: what shows is what takes the finger.
    if (g != grown_.end() && sameRect(base, g->second.first)) return g->second.second;
    return base;
}

float UiLayer::scaleOf(const UiElement& u) const {
    const auto p = panelOf_.find(&u.gameObject());
    return p == panelOf_.end() || spans(u.rect, layout_.reference) ? 1.0f : p->second.scale;
}

GameObject* UiLayer::hit(Engine& e, Vec2 p) const {
    const auto entries = collect(e);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        for (const UiElement* u : it->elements)
            if (takesPointer(u) && inside(placed(*u), p)) return it->object;
    return nullptr;
}

std::vector<UiLayer::Target> UiLayer::targets(Engine& e) const {
    std::vector<Target> out;
    for (const Entry& en : collect(e)) {
        bool handles = false;
        for (const auto& c : en.object->components())
            handles = handles || dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get()) ||
                      dynamic_cast<Dropdown*>(c.get()) || dynamic_cast<Behaviour*>(c.get());
        if (!handles) continue;
        std::optional<Vec4> box;
        for (const UiElement* u : en.elements) {
            if (!takesPointer(u)) continue;
            const Vec4 r = placed(*u);
            if (!box) {
                box = r;
                continue;
            }
            const float x0 = std::min(box->x, r.x), y0 = std::min(box->y, r.y);
            box = Vec4(x0, y0, std::max(box->x + box->z, r.x + r.z) - x0,
                       std::max(box->y + box->w, r.y + r.w) - y0);
        }
        if (box) out.push_back({en.object, *box});
    }
    return out;
}

GameObject* UiLayer::handlerFor(GameObject* o) const {
    for (GameObject* at = o; at;) {
        for (const auto& c : at->components())
            if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get()) ||
                dynamic_cast<Dropdown*>(c.get()) || dynamic_cast<Behaviour*>(c.get()))
                return at;
        Transform* parent = at->transform().parent();
        at = parent ? &parent->gameObject() : nullptr;
    }
    return o;
}

int UiLayer::dropdownOption(const Dropdown& d, Vec2 p) const {
    for (std::size_t i = 0; i < d.options.size(); ++i)
        if (inside(optionRow(placed(d), i), p)) return int(i);
    return -1;
}

void UiLayer::setSlider(Engine& e, Slider& s, float x) const {
    const Vec4 r = placed(s);
    const float f = r.z > 0 ? std::clamp((x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
    const float v = s.min + (s.max - s.min) * f;
    if (v == s.value) return;
    if (const ActionInfo* a = s.typeInfo()->findAction("SetValue")) e.queueAction(s, *a, v);
}

bool UiLayer::pointer(Engine& e, Vec2 p, bool held) {
    const bool down = held && !wasHeld_, up = !held && wasHeld_;
    wasHeld_ = held;

    GameObject* under = hit(e, p);
    GameObject* target = under ? handlerFor(under) : nullptr;
    if (Dropdown* d = open_.get(); d && dropdownOption(*d, p) >= 0) target = &d->gameObject();
    if (target != hovered_.get()) {
        if (GameObject* old = hovered_.get()) e.queueUiEvent(*old, UiEvent::HoverOut);
        if (target) e.queueUiEvent(*target, UiEvent::HoverIn);
        hovered_ = Ref<GameObject>(target);
    }

    if (down) {
        if (Dropdown* d = open_.get()) {
            const int option = dropdownOption(*d, p);
            open_.reset();
            if (option >= 0) {
                if (const ActionInfo* a = d->typeInfo()->findAction("SetValue"))
                    e.queueAction(*d, *a, option);
                captured_ = true;
                return true;
            }
        }
        captured_ = target != nullptr;
        pressed_ = Ref<GameObject>(target);
        if (target)
            if (auto* s = target->getComponent<Slider>(); s && s->enabled) {
                dragging_ = Ref<Slider>(s);
                setSlider(e, *s, p.x);
            }
    } else if (held) {
        if (Slider* s = dragging_.get()) setSlider(e, *s, p.x);
    } else if (up) {
        GameObject* was = pressed_.get();
        if (was && was == target) {
            e.queueUiEvent(*was, UiEvent::Click);
            if (auto* d = was->getComponent<Dropdown>(); d && d->enabled) open_ = Ref<Dropdown>(d);
        }
        pressed_.reset();
        dragging_.reset();
        const bool was_captured = captured_;
        captured_ = false;
        return was_captured;
    }
    return captured_;
}

void UiLayer::reset() {
    hovered_.reset();
    pressed_.reset();
    dragging_.reset();
    open_.reset();
    captured_ = false;
    list_.forget();
}

void UiLayer::draw(Renderer& r, Engine& e) const {
    for (const Entry& en : collect(e)) {
        const Button* button = en.object->getComponent<Button>();
        for (const UiElement* u : en.elements) {
            if (auto* img = dynamic_cast<const Image*>(u)) {
                Color c = img->color;
                if (button && button->enabled) {
                    if (!button->interactable)
                        c = Color(Vec3(glm::mix(Vec3(c), Vec3(0.6f), 0.6f)), c.a * 0.6f);
                    else if (pressed_.get() == en.object)
                        c = shade(c, 0.78f);
                    else if (hovered_.get() == en.object)
                        c = shade(c, 1.12f);
                }
                r.rect(placed(*img), c);
            } else if (auto* b = dynamic_cast<const Button*>(u)) {
                if (en.object->getComponent<Image>()) continue; // the image is its face
                Color c = kLight;
                if (!b->interactable)
                    c = Color(0.7f, 0.7f, 0.7f, 0.6f);
                else if (pressed_.get() == en.object)
                    c = shade(c, 0.8f);
                else if (hovered_.get() == en.object)
                    c = Color(1, 1, 1, 1);
                r.rect(placed(*b), c);
                r.frame(placed(*b), 2,
                        Color(kInk.r, kInk.g, kInk.b, b->interactable ? 0.5f : 0.2f));
            } else if (auto* t = dynamic_cast<const Text*>(u)) {
                drawTextBlock(r, *t, placed(*t), layout_.uiSize, scaleOf(*t));
            } else if (auto* s = dynamic_cast<const Slider*>(u)) {
                const Vec4 rc = placed(*s);
                const float span = s->max - s->min;
                const float f = span != 0 ? std::clamp((s->value - s->min) / span, 0.0f, 1.0f) : 0;
                const float th = std::max(4.0f, rc.w * 0.25f);
                const float cy = rc.y + rc.w / 2;
                r.rect(Vec4(rc.x, cy - th / 2, rc.z, th), Color(0.3f, 0.32f, 0.36f, 0.8f));
                r.rect(Vec4(rc.x, cy - th / 2, rc.z * f, th), Color(0.95f, 0.72f, 0.3f, 1));
                const float hw = std::max(10.0f, rc.w * 0.6f);
                const Vec4 knob(rc.x + rc.z * f - hw / 2, cy - hw / 2, hw, hw);
                r.rect(knob, hovered_.get() == en.object ? Color(1, 1, 1, 1) : kLight);
                r.frame(knob, 2, kInk);
            } else if (auto* d = dynamic_cast<const Dropdown*>(u)) {
                const Vec4 rc = placed(*d);
                r.rect(rc, hovered_.get() == en.object ? Color(1, 1, 1, 1) : kLight);
                r.frame(rc, 2, kInk);
                const float size = dropdownTextSize(*d);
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
            const Vec4 row = optionRow(placed(*d), i);
            r.rect(row, int(i) == d->value ? Color(0.98f, 0.85f, 0.55f, 1) : kLight);
            r.frame(row, 1, kInk);
            r.text(row.x + 10, row.y + (row.w - size) / 2, d->options[i], size, kInk);
        }
    }
}

} // namespace qt::player
