// The UI's placement on the window: panels as wholes, and on a touch screen stacks spread or
// flowed into columns, panels beside the rest of the UI or alone, and targets grown.
#include "player/ui_placement.hpp"

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qt::player {

namespace {

// Room kept between a panel and the edge of the area it is fitted in (UI units).
constexpr float kMargin = 8.0f;
// The least a panel fitted beside other UI keeps of the scale it has alone.
constexpr float kBesideShare = 0.8f;
// The designed size of body text (reference pixels): larger text is a title or a label.
constexpr float kBodyFontSize = 22.0f;

bool inside(Vec4 r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

// A rect reaching across (or up) the whole screen of size `ref`: a shade or a backdrop.
bool spans(Vec4 r, Vec2 ref) {
    return (r.x <= 40 && r.x + r.z >= ref.x - 40) || (r.y <= 40 && r.y + r.w >= ref.y - 40);
}

// A rect over the whole screen both ways: a backdrop that stays when a panel is shown alone.
bool coversScreen(Vec4 r, Vec2 ref) {
    return r.x <= 40 && r.x + r.z >= ref.x - 40 && r.y <= 40 && r.y + r.w >= ref.y - 40;
}

Vec4 unite(Vec4 a, Vec4 b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Vec4(x0, y0, std::max(a.x + a.z, b.x + b.z) - x0, std::max(a.y + a.w, b.y + b.w) - y0);
}

bool sameRect(Vec4 a, Vec4 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f &&
           std::abs(a.z - b.z) < 0.01f && std::abs(a.w - b.w) < 0.01f;
}

// Do the boxes share more than `by` each way?
bool overlap(Vec4 a, Vec4 b, float by) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > by &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > by;
}

bool acrossOverlap(Vec4 a, Vec4 b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 0.5f;
}

// `r`, placed relative to the box `from`, moved and scaled with it to `to`.
Vec4 follow(Vec4 r, Vec4 from, Vec4 to) {
    if (sameRect(r, from)) return to;
    const float sx = from.z > 0 ? to.z / from.z : 1.0f, sy = from.w > 0 ? to.w / from.w : 1.0f;
    return Vec4(to.x + (r.x - from.x) * sx, to.y + (r.y - from.y) * sy, r.z * sx, r.w * sy);
}

// Grows the span [lo, lo + size) to `need`, half on each side, but no further than `roomLo` and
// `roomHi`; what one side cannot take goes to the other.
void growSpan(float& lo, float& size, float need, float roomLo, float roomHi) {
    const float more = need - size;
    if (more <= 0) return;
    float down = std::min(more * 0.5f, roomLo), up = std::min(more * 0.5f, roomHi);
    down = std::min(roomLo, more - up);
    up = std::min(roomHi, more - down);
    lo -= std::max(down, 0.0f);
    size += std::max(down, 0.0f) + std::max(up, 0.0f);
}

// The top-level object an object sits under (itself at the top).
const Transform& rootOf(const Transform& t) {
    const Transform* at = &t;
    while (const Transform* p = at->parent()) at = p;
    return *at;
}

} // namespace

bool takesPointer(const UiElement* u) {
    return dynamic_cast<const Button*>(u) || dynamic_cast<const Image*>(u) ||
           dynamic_cast<const Slider*>(u) || dynamic_cast<const Dropdown*>(u);
}

bool handlesPointer(const GameObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<Button*>(c.get()) || dynamic_cast<Slider*>(c.get()) ||
            dynamic_cast<Dropdown*>(c.get()) || dynamic_cast<Behaviour*>(c.get()))
            return true;
    return false;
}

GameObject* handlerOf(GameObject* o) {
    for (GameObject* at = o; at;) {
        if (handlesPointer(*at)) return at;
        Transform* parent = at->transform().parent();
        at = parent ? &parent->gameObject() : nullptr;
    }
    return o;
}

std::vector<Vec4> flowStack(std::span<const Vec4> rows, float need, float floor, float ceiling) {
    const std::size_t n = rows.size();
    if (n == 0) return {};
    Vec4 box = rows[0];
    float high = need, gap = 1e30f;
    bool small = false;
    for (std::size_t i = 0; i < n; ++i) {
        box = unite(box, rows[i]);
        high = std::max(high, rows[i].w);
        small = small || rows[i].w < need;
        if (i > 0) gap = std::min(gap, rows[i - 1].y - rows[i].y - rows[i].w);
    }
    if (!small) return {};
    gap = n > 1 ? std::max(gap, 0.0f) : 0.0f;
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t perColumn = (n + k - 1) / k;
        const float width = (box.z - float(k - 1) * gap) / float(k);
        if (k > 1 && width < need) break;
        const float r = float(perColumn);
        const float tall = r * high + (r - 1) * gap;
        // The stack keeps its top; or, with no room below, rises from the floor as far as it
        // must and the room above allows.
        float top = box.y + box.w;
        if (top - tall < floor - 0.01f) {
            if (floor + tall > ceiling + 0.01f) continue;
            top = floor + tall;
        }
        // The rows fill the stack's own height when it has room to spare, else reach down as
        // far as they must.
        const float pitch =
            std::max(high + gap, std::min((box.w + gap) / r, (top - floor + gap) / r));
        std::vector<Vec4> out;
        for (std::size_t i = 0; i < n; ++i) {
            const float column = float(i / perColumn), row = float(i % perColumn);
            out.emplace_back(box.x + column * (width + gap), top - row * pitch - (pitch - gap),
                             width, pitch - gap);
        }
        return out;
    }
    return {};
}

std::vector<Vec4> growToReach(std::span<const Vec4> boxes, float need,
                              std::span<const Vec4> within) {
    std::vector<Vec4> out(boxes.begin(), boxes.end());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Vec4 b = boxes[i], bounds = within[i];
        if (b.z >= need && b.w >= need) continue;
        float left = std::max(b.x - bounds.x, 0.0f);
        float right = std::max(bounds.x + bounds.z - b.x - b.z, 0.0f);
        float below = std::max(b.y - bounds.y, 0.0f);
        float above = std::max(bounds.y + bounds.w - b.y - b.w, 0.0f);
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            if (j == i) continue;
            const Vec4 o = boxes[j];
            const bool rowsMeet =
                o.y < b.y + std::max(b.w, need) && b.y + b.w > o.y - need && o.y + o.w > b.y - need;
            const bool columnsMeet = o.x < b.x + b.z + need && o.x + o.z > b.x - need;
            if (rowsMeet && o.x >= b.x + b.z) right = std::min(right, (o.x - b.x - b.z) * 0.5f);
            if (rowsMeet && o.x + o.z <= b.x) left = std::min(left, (b.x - o.x - o.z) * 0.5f);
            if (columnsMeet && o.y >= b.y + b.w) above = std::min(above, (o.y - b.y - b.w) * 0.5f);
            if (columnsMeet && o.y + o.w <= b.y) below = std::min(below, (b.y - o.y - o.w) * 0.5f);
        }
        Vec4& g = out[i];
        growSpan(g.x, g.z, need, left, right);
        growSpan(g.y, g.w, need, below, above);
    }
    return out;
}

struct UiPlacement::Item {
    GameObject* object = nullptr;
    const GameObject* group = nullptr; // its panel's root, or none
    const Entry* entry = nullptr;
    std::optional<Vec4> base; // its target box before any move (none: not a target)
    Vec4 box{0};              // its target box now
    // Each element that does not span the screen: its designed rect and its box now.
    std::vector<std::pair<Vec4, Vec4>> parts;
};

void UiPlacement::refresh(Item& it) const {
    it.base.reset();
    it.parts.clear();
    std::optional<Vec4> box;
    for (const UiElement* u : it.entry->elements) {
        const Vec4 now = placed(*u);
        if (!spans(u->rect, layout_.reference)) it.parts.emplace_back(u->rect, textBox(*u, now));
        if (!takesPointer(u) || !handlesPointer(*it.object)) continue;
        const Vec4 was = placedInPanel(*u);
        it.base = it.base ? unite(*it.base, was) : was;
        box = box ? unite(*box, now) : now;
    }
    if (box) it.box = *box;
}

Vec4 UiPlacement::textBox(const UiElement& u, Vec4 at) const {
    const auto* t = dynamic_cast<const Text*>(&u);
    if (!t || !measure_ || t->text.empty()) return at;
    const float tall = measure_(*t, textSize(*t), at.z);
    if (tall <= at.w) return at;
    // The lines stand centred on the rect, kept on the window (as text_layout sets them).
    const float y =
        std::clamp(at.y + (at.w - tall) * 0.5f, 0.0f, std::max(layout_.uiSize.y - tall, 0.0f));
    return Vec4(at.x, y, at.z, tall);
}

float UiPlacement::textSize(const Text& t) const {
    // The least size is body text's; a title keeps its lead over body text above it.
    const float least = layout_.minText * std::max(1.0f, t.fontSize / kBodyFontSize);
    return std::max({4.0f, t.fontSize * scaleOf(t), least});
}

void UiPlacement::update(const ScreenLayout& l, std::span<const Entry> shown,
                         const MeasureText& measure) {
    layout_ = l;
    measure_ = measure;
    panels_.clear();
    panelOf_.clear();
    moved_.clear();
    aside_.clear();
    // Panels: placed as a whole by their box, scaled down to fit the safe area, or up until
    // their smallest touch target is a fingertip wide (never past the safe area). Found again
    // each frame from the shown UI alone (kept between frames, they would hold objects a scene
    // change destroyed): the shown entries come depth first, so a panel's members are together.
    for (std::size_t i = 0; i < shown.size();) {
        const Transform& root = rootOf(shown[i].object->transform());
        std::size_t end = i;
        while (end < shown.size() && &rootOf(shown[end].object->transform()) == &root) ++end;
        Panel p;
        p.root = &root.gameObject();
        std::optional<Vec4> box;
        for (std::size_t k = i; k < end; ++k) {
            if (shown[k].object == p.root) continue; // the root's own UI is not its panel's
            for (const UiElement* u : shown[k].elements) {
                if (spans(u->rect, l.reference)) continue;
                box = box ? unite(*box, u->rect) : u->rect;
                if (takesPointer(u) && handlesPointer(*shown[k].object))
                    p.smallest = std::min({p.smallest, u->rect.z, u->rect.w});
            }
        }
        if (box && box->z > 0 && box->w > 0) {
            p.from = *box;
            panels_.push_back(fitPanel(p, l.safe));
            for (std::size_t k = i; k < end; ++k)
                if (shown[k].object != p.root) panelOf_[shown[k].object] = panels_.size() - 1;
        }
        i = end;
    }
    if (l.minTouch <= 0) return;

    std::vector<Item> items;
    items.reserve(shown.size());
    for (const Entry& en : shown) {
        Item it;
        it.object = en.object;
        it.entry = &en;
        if (const auto p = panelOf_.find(en.object); p != panelOf_.end())
            it.group = panels_[p->second].root;
        refresh(it);
        items.push_back(std::move(it));
    }
    const float safeTop = l.safe.y + l.safe.w - kMargin;
    flowStacks(items, nullptr, l.safe.y + kMargin, safeTop);
    for (Panel& p : panels_) placeBesideOrAlone(items, p);
    stepTextsAside(items);
    for (Item& it : items) refresh(it);
    for (const Panel& p : panels_)
        flowStacks(items, p.root, std::max(l.safe.y + kMargin, p.to.y),
                   std::min(safeTop, p.to.y + p.to.w));

    // Touch targets still smaller than a fingertip grow round their centre, as far as their
    // neighbours and the safe area leave room.
    // A panel's targets keep inside it where they can.
    std::vector<const Item*> growing;
    std::vector<Vec4> boxes, within;
    for (const Item& it : items)
        if (it.base && !setAside(*it.object) && !spans(it.box, l.uiSize)) {
            growing.push_back(&it);
            boxes.push_back(it.box);
            const auto p = panelOf_.find(it.object);
            within.push_back(p == panelOf_.end() ? l.safe : panels_[p->second].to);
        }
    std::vector<Vec4> grown = growToReach(boxes, l.minTouch, within);
    // One that cannot reach a fingertip inside its panel may reach past its edge.
    const std::vector<Vec4> anywhere =
        growToReach(boxes, l.minTouch, std::vector<Vec4>(boxes.size(), l.safe));
    for (std::size_t i = 0; i < grown.size(); ++i)
        if (grown[i].z < l.minTouch - 0.01f || grown[i].w < l.minTouch - 0.01f)
            grown[i] = anywhere[i];
    for (std::size_t i = 0; i < grown.size(); ++i)
        if (!sameRect(grown[i], boxes[i]))
            moved_[growing[i]->object] = {*growing[i]->base, grown[i]};
}

UiPlacement::Panel UiPlacement::fitPanel(Panel p, Vec4 region) const {
    const ScreenLayout& l = layout_;
    const Vec4 at = l.place(p.from, false);
    const float fits =
        std::min((region.z - 2 * kMargin) / p.from.z, (region.w - 2 * kMargin) / p.from.w);
    const float wants = p.smallest < 1e29f && l.minTouch > 0 ? l.minTouch / p.smallest : 1.0f;
    const float k = std::max(std::min(std::max(1.0f, wants), fits), 0.05f);
    const Vec2 size = Vec2(p.from.z, p.from.w) * k;
    Vec2 origin = Vec2(at.x + at.z * 0.5f, at.y + at.w * 0.5f) - size * 0.5f;
    const Vec2 lo(region.x + kMargin, region.y + kMargin);
    const Vec2 hi = Vec2(region.x + region.z, region.y + region.w) - size - kMargin;
    origin = Vec2(std::clamp(origin.x, lo.x, std::max(lo.x, hi.x)),
                  std::clamp(origin.y, lo.y, std::max(lo.y, hi.y)));
    if (k == 1.0f && sameRect(Vec4(origin, size), at)) origin = Vec2(at.x, at.y);
    p.to = Vec4(origin, size);
    p.scale = k;
    return p;
}

void UiPlacement::flowStacks(std::vector<Item>& items, const GameObject* group, float floor,
                             float ceiling) {
    const float need = layout_.minTouch;
    auto counts = [&](const Item& it) {
        return it.group == group && it.base && !setAside(*it.object) &&
               !spans(it.box, layout_.uiSize);
    };
    // Columns of targets: one left edge and width.
    std::vector<std::vector<std::size_t>> columns;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!counts(items[i])) continue;
        const Vec4 b = items[i].box;
        auto c = std::find_if(columns.begin(), columns.end(), [&](const auto& col) {
            const Vec4 f = items[col.front()].box;
            return std::abs(f.x - b.x) < 0.5f && std::abs(f.z - b.z) < 0.5f;
        });
        if (c == columns.end())
            columns.push_back({i});
        else
            c->push_back(i);
    }
    for (auto& col : columns) {
        std::sort(col.begin(), col.end(), [&](std::size_t a, std::size_t b) {
            return items[a].box.y + items[a].box.w > items[b].box.y + items[b].box.w;
        });
        // A stack: rows one right under the other, no further apart than a row is high. A row
        // left out between them (its button hidden while its panel is open) stays a hole, so
        // the others keep their places.
        std::size_t start = 0;
        float step = 0;
        for (std::size_t j = 1; j <= col.size(); ++j) {
            if (j < col.size()) {
                const Vec4 a = items[col[j - 1]].box, b = items[col[j]].box;
                const float gap = a.y - b.y - b.w, apart = a.y - b.y;
                if (gap >= -0.5f && gap <= std::max(a.w, b.w)) {
                    step = step > 0 ? std::min(step, apart) : apart;
                    continue;
                }
                const float steps = step > 0 ? std::round(apart / step) : 0;
                if (steps >= 2 && steps <= 3 && std::abs(apart - steps * step) < 0.5f) continue;
            }
            const std::span<const std::size_t> run(col.data() + start, j - start);
            start = j;
            const float runStep = step;
            step = 0;
            if (run.size() < 2) continue;
            std::vector<Vec4> rows;
            std::vector<std::size_t> who; // the item in each row, or none for a hole
            Vec4 box = items[run[0]].box;
            for (std::size_t k = 0; k < run.size(); ++k) {
                const Vec4 b = items[run[k]].box;
                if (k > 0) {
                    const Vec4 a = items[run[k - 1]].box;
                    const float gap = a.y - b.y - b.w;
                    const int holes =
                        gap <= std::max(a.w, b.w) ? 0 : int(std::round((a.y - b.y) / runStep)) - 1;
                    for (int h = 1; h <= holes; ++h) {
                        rows.emplace_back(b.x, a.y - float(h) * runStep, b.z, b.w);
                        who.push_back(items.size());
                    }
                }
                rows.push_back(b);
                who.push_back(run[k]);
                box = unite(box, b);
            }
            const auto inRun = [&](std::size_t i) {
                return std::find(run.begin(), run.end(), i) != run.end();
            };
            // Another target among the rows: not a plain stack. Other UI below it is as far
            // down as it may reach.
            bool crossed = false;
            float low = floor, high = ceiling;
            const float gap = std::max(runStep - rows[0].w, 0.0f);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Item& it = items[i];
                if (inRun(i) || it.group != group || setAside(*it.object)) continue;
                if (counts(it) && overlap(it.box, box, 0.5f)) crossed = true;
                for (const auto& part : it.parts) {
                    const Vec4 b = part.second;
                    if (!acrossOverlap(b, box)) continue;
                    if (b.y + b.w <= box.y + 0.5f) low = std::max(low, b.y + b.w + gap);
                    if (b.y >= box.y + box.w - 0.5f) high = std::min(high, b.y - gap);
                }
            }
            if (crossed) continue;
            const std::vector<Vec4> out = flowStack(rows, need, low, high);
            for (std::size_t k = 0; k < out.size(); ++k) {
                if (who[k] >= items.size()) continue;
                Item& it = items[who[k]];
                moved_[it.object] = {*it.base, out[k]};
                refresh(it);
            }
        }
    }
}

void UiPlacement::stepTextsAside(std::vector<Item>& items) {
    const Vec4 safe = layout_.safe;
    auto designed = [](const Item& it) {
        std::optional<Vec4> r;
        for (const UiElement* u : it.entry->elements) r = r ? unite(*r, u->rect) : u->rect;
        return r.value_or(Vec4(0));
    };
    for (Item& a : items) {
        if (a.group || a.base || setAside(*a.object) || a.parts.empty()) continue;
        Vec4 box = a.parts[0].second;
        for (const auto& part : a.parts) box = unite(box, part.second);
        const Vec4 mine = designed(a);
        // What of the other UI outside panels, kept apart from it by design, lies where it is
        // (or would be).
        auto conflicts = [&](Vec4 at) {
            std::vector<Vec4> out;
            for (const Item& b : items) {
                if (&b == &a || b.group || setAside(*b.object)) continue;
                for (const UiElement* u : b.entry->elements) {
                    if (coversScreen(u->rect, layout_.reference) || overlap(u->rect, mine, 0.0f))
                        continue;
                    // A target as large as it may grow to at the end: a fingertip each way.
                    Vec4 o = placed(*u);
                    if (b.base) {
                        const float gw = std::max(layout_.minTouch - o.z, 0.0f),
                                    gh = std::max(layout_.minTouch - o.w, 0.0f);
                        o = Vec4(o.x - gw * 0.5f, o.y - gh * 0.5f, o.z + gw, o.w + gh);
                    }
                    if (overlap(o, at, 0.5f)) out.push_back(o);
                }
            }
            return out;
        };
        const std::vector<Vec4> in = conflicts(box);
        if (in.empty()) continue;
        float down = 1e30f, up = -1e30f;
        for (const Vec4& c : in) {
            down = std::min(down, c.y - box.w);
            up = std::max(up, c.y + c.w);
        }
        std::optional<Vec4> best;
        for (const float y : {down, up}) {
            const Vec4 at(box.x, y, box.z, box.w);
            if (y < safe.y - 0.01f || y + box.w > safe.y + safe.w + 0.01f) continue;
            if (!conflicts(at).empty()) continue;
            if (!best || std::abs(y - box.y) < std::abs(best->y - box.y)) best = at;
        }
        if (best)
            moved_[a.object] = {box, *best};
        else
            aside_.insert(a.object);
    }
}

void UiPlacement::placeBesideOrAlone(std::vector<Item>& items, Panel& p) {
    const ScreenLayout& l = layout_;
    const Vec4 f = p.from;
    // The room beside the UI outside panels that the designer kept apart from this one, on
    // the side it was kept to.
    float x0 = l.safe.x, y0 = l.safe.y, x1 = l.safe.x + l.safe.z, y1 = l.safe.y + l.safe.w;
    bool covers = false;
    for (const Item& it : items) {
        if (it.group || setAside(*it.object)) continue;
        for (const auto& [rect, box] : it.parts) {
            if (overlap(rect, f, 0.0f)) continue; // put together by design
            covers = covers || overlap(box, p.to, 0.5f);
            if (rect.x + rect.z <= f.x)
                x0 = std::max(x0, box.x + box.z);
            else if (rect.x >= f.x + f.z)
                x1 = std::min(x1, box.x);
            else if (rect.y + rect.w <= f.y)
                y0 = std::max(y0, box.y + box.w);
            else
                y1 = std::min(y1, box.y);
        }
    }
    if (!covers) return;
    if (x1 - x0 > 2 * kMargin && y1 - y0 > 2 * kMargin) {
        const Vec4 region(x0, y0, x1 - x0, y1 - y0);
        const Panel beside = fitPanel(p, region);
        std::vector<Vec4> boxes;
        for (const Item& it : items)
            if (it.group == p.root && it.base) boxes.push_back(follow(*it.base, p.to, beside.to));
        const std::vector<Vec4> within(boxes.size(), region);
        const std::vector<Vec4> grown = growToReach(boxes, l.minTouch, within);
        const bool reaches = std::all_of(grown.begin(), grown.end(), [&](Vec4 b) {
            return b.z >= l.minTouch - 0.01f && b.w >= l.minTouch - 0.01f;
        });
        // Beside, yet not shrunk much below its size alone: a sliver at the edge reads as
        // nothing, one word a line.
        if (reaches && beside.scale >= kBesideShare * p.scale) {
            p = beside;
            return;
        }
    }
    // No room beside: the panel is shown alone, and the UI outside panels steps aside until it
    // closes (backdrops over the whole screen stay).
    for (const Item& it : items)
        if (!it.group &&
            std::any_of(it.entry->elements.begin(), it.entry->elements.end(),
                        [&](const UiElement* u) { return !coversScreen(u->rect, l.reference); }))
            aside_.insert(it.object);
}

Vec4 UiPlacement::placedInPanel(const UiElement& u) const {
    const auto p = panelOf_.find(&u.gameObject());
    if (p == panelOf_.end() || spans(u.rect, layout_.reference))
        return layout_.place(u.rect, dynamic_cast<const Text*>(&u) != nullptr);
    const Panel& pn = panels_[p->second];
    return Vec4(pn.to.x + (u.rect.x - pn.from.x) * pn.scale,
                pn.to.y + (u.rect.y - pn.from.y) * pn.scale, u.rect.z * pn.scale,
                u.rect.w * pn.scale);
}

Vec4 UiPlacement::placed(const UiElement& u) const {
    const Vec4 base = placedInPanel(u);
    const auto m = moved_.find(&u.gameObject());
    // The target's face and label move with it: what shows is what takes the finger.
    if (m == moved_.end() || spans(u.rect, layout_.reference)) return base;
    return follow(base, m->second.first, m->second.second);
}

Vec4 UiPlacement::optionRow(const Dropdown& d, std::size_t i) const {
    const Vec4 r = placed(d);
    const float rows = float(d.options.size());
    const Vec4 safe = layout_.safe;
    const bool up =
        r.y - r.w * rows < safe.y - 0.01f && r.y + r.w * (rows + 1) <= safe.y + safe.w + 0.01f;
    return Vec4(r.x, up ? r.y + r.w * float(i + 1) : r.y - r.w * float(i + 1), r.z, r.w);
}

float UiPlacement::scaleOf(const UiElement& u) const {
    const auto p = panelOf_.find(&u.gameObject());
    return p == panelOf_.end() || spans(u.rect, layout_.reference) ? 1.0f
                                                                   : panels_[p->second].scale;
}

GameObject* UiPlacement::hit(std::span<const Entry> shown, Vec2 p) const {
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (setAside(*it->object)) continue;
        for (const UiElement* u : it->elements)
            if (takesPointer(u) && inside(placed(*u), p)) return it->object;
    }
    return nullptr;
}

std::vector<UiPlacement::Target> UiPlacement::targets(std::span<const Entry> shown) const {
    std::vector<Target> out;
    for (const Entry& en : shown) {
        if (!handlesPointer(*en.object) || setAside(*en.object)) continue;
        std::optional<Vec4> box;
        for (const UiElement* u : en.elements)
            if (takesPointer(u)) box = box ? unite(*box, placed(*u)) : placed(*u);
        if (!box) continue;
        // Covered where a finger would press it (a shade, a card drawn over it): not a target.
        GameObject* top = hit(shown, Vec2(box->x + box->z * 0.5f, box->y + box->w * 0.5f));
        if (top && handlerOf(top) != en.object) continue;
        out.push_back({en.object, *box});
    }
    return out;
}

} // namespace qt::player
