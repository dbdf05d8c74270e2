// The texts a player sees, as the UI layer sets them: for the layout export that the browser test
// checks sizes, overlaps and cut words with.
#include "player/text/text_layout.hpp"
#include "player/ui_layer.hpp"

#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <algorithm>

namespace qt::player {

namespace {
// Gathers the texts visible on screen, each with the box its laid-out lines fill. texts() walks
// the collected UI entries in order, lays out each text that is neither empty nor faded out, and
// merges its lines into one box. A hit test at the box's centre then drops a text covered by
// another panel. rootOf() decides what counts as another panel: objects with the same topmost
// ancestor belong together.
const Transform& rootOf(const Transform& t) {
    const Transform* at = &t;
    while (const Transform* p = at->parent()) at = p;
    return *at;
}
} // namespace

std::vector<UiLayer::ShownText> UiLayer::texts(Engine& e, const FontFace& face) const {
    const std::span<const Entry> shown = collect(e);
    // The topmost entry with a pointer-taking element under `p`.
    auto topAt = [&](Vec2 p) -> std::ptrdiff_t {
        // Later entries lie over earlier ones, so the search runs backwards; the signed index lets
        // it end at -1, which never counts as covering.
        for (std::ptrdiff_t j = std::ptrdiff_t(shown.size()) - 1; j >= 0; --j) {
            if (placement_.setAside(*shown[std::size_t(j)].object)) continue;
            for (const UiElement* u : shown[std::size_t(j)].elements) {
                const Vec4 r = placed(*u);
                if (takesPointer(u) && p.x >= r.x && p.x < r.x + r.z && p.y >= r.y &&
                    p.y < r.y + r.w)
                    return j;
            }
        }
        return -1;
    };
    std::vector<ShownText> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Entry& en = shown[i];
        if (placement_.setAside(*en.object)) continue;
        for (const UiElement* u : en.elements) {
            const auto* t = dynamic_cast<const Text*>(u);
            if (!t || t->text.empty() || t->color.a <= 0.01f) continue;
            const TextBlock block =
                layoutText(face, t->text, textSizeOf(*t), placed(*t), t->alignment, layout_.uiSize);
            if (block.lines.empty()) continue;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            bool cut = false;
            for (const TextLine& l : block.lines) {
                x0 = std::min(x0, l.x);
                x1 = std::max(x1, l.x + l.width);
                y0 = std::min(y0, l.bottom);
                y1 = std::max(y1, l.bottom + block.size);
                // An ellipsis the source lacks was put there by the layout; a source with an
                // ellipsis anywhere is never counted as cut.
                cut = cut || (!l.text.empty() && l.text.back() == U'\u2026' &&
                              t->text.find("\u2026") == std::string::npos);
            }
            // With size 20 and line bottoms at 100 and 76, y0 is 76 and y1 is 120: height 44,
            // probed at y 98.
            const Vec4 box(x0, y0, x1 - x0, y1 - y0);
            const std::ptrdiff_t top = topAt(Vec2(x0 + box.z * 0.5f, y0 + box.w * 0.5f));
            if (top > std::ptrdiff_t(i) && &rootOf(shown[std::size_t(top)].object->transform()) !=
                                               &rootOf(en.object->transform()))
                continue; // under another panel drawn over it
            out.push_back({en.object, &t->text, box, block.size, cut});
        }
    }
    return out;
}

} // namespace qt::player
