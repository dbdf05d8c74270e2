// UI list: the UI's objects found from the engine's per-type index and put in scene order, and
// the per-frame pick of the shown ones.
#include "player/frame/ui_list.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace qt::player {

namespace {

// The index of `t` in `list`, or -1, looked for first at `hint` (where it was last time) and below
// it: objects that come go after it, and those that go before it move it down by as many, so the
// search does not grow with the scene as it changes around the UI.
int findNear(const std::vector<Transform*>& list, const Transform* t, int hint) {
    const int n = int(list.size());
    for (int i = std::min(hint, n - 1); i >= 0; --i)
        if (list[std::size_t(i)] == t) return i;
    for (int i = std::max(hint + 1, 0); i < n; ++i)
        if (list[std::size_t(i)] == t) return i;
    return -1;
}

} // namespace

void UiList::layout(Engine& e) {
    ++layouts_;
    candidates_.clear();
    // The objects with a UI element, from the engine's per-type index: a scene of many blocks
    // and a few UI objects costs the few, not a walk of every object. Inactive ones too, since
    // they may be shown later without any component changing.
    std::vector<GameObject*> found;
    const auto add = [&](const std::vector<Component*>& list) {
        for (Component* c : list) found.push_back(&c->gameObject());
    };
    // Every element type platform/ui.hpp declares: the index holds exact types, so a new
    // element type is listed here too.
    add(e.componentsOfExactType<Button>());
    add(e.componentsOfExactType<Image>());
    add(e.componentsOfExactType<Text>());
    add(e.componentsOfExactType<Slider>());
    add(e.componentsOfExactType<Dropdown>());
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    // Scene order (depth first, children in order) is the order of each object's path of child
    // indices from its root. Each object on those paths is asked about once, and looked for among
    // its siblings first where it stood last time; an object whose root is not in the scene's
    // roots is not in the scene.
    std::unordered_map<const Transform*, int> indexOf; // each ancestor-or-self → its index
    std::unordered_map<const Transform*, std::vector<const Transform*>> asked; // parent → children
    for (GameObject* o : found)
        for (const Transform* t = &o->transform(); t; t = t->parent())
            if (indexOf.emplace(t, -1).second)
                asked[t->parent()].push_back(t);
            else
                break; // the rest of the way is asked about already
    for (auto& [parent, children] : asked) {
        const std::vector<Transform*>& list = parent ? parent->children() : e.roots();
        for (const Transform* t : children) {
            const auto hint = lastIndex_.find(t);
            const int at = findNear(list, t, hint == lastIndex_.end() ? 0 : hint->second);
            if (at >= 0) indexOf[t] = at;
        }
    }
    lastIndex_.clear();
    for (const auto& [t, i] : indexOf)
        if (i >= 0) lastIndex_.emplace(t, i);
    std::vector<std::pair<std::vector<int>, GameObject*>> keyed;
    keyed.reserve(found.size());
    for (GameObject* o : found) {
        std::vector<int> path;
        bool inScene = true;
        for (const Transform* t = &o->transform(); t && inScene; t = t->parent()) {
            path.push_back(indexOf[t]);
            inScene = path.back() >= 0;
        }
        if (!inScene) continue;
        std::reverse(path.begin(), path.end());
        keyed.emplace_back(std::move(path), o);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& k : keyed) candidates_.push_back(k.second);

    if (entries_.size() < candidates_.size()) entries_.resize(candidates_.size());
    componentChanges_ = e.componentChanges();
    rootsData_ = e.roots().data();
    rootsSize_ = e.roots().size();
}

std::span<const UiList::Entry> UiList::collect(Engine& e) {
    if (e.componentChanges() != componentChanges_ || e.roots().data() != rootsData_ ||
        e.roots().size() != rootsSize_)
        layout(e);
    std::size_t shown = 0;
    for (GameObject* o : candidates_) {
        if (!o->activeInHierarchy()) continue;
        Entry& en = entries_[shown];
        en.object = o;
        en.elements.clear();
        for (const auto& c : o->components())
            if (auto* u = dynamic_cast<UiElement*>(c.get()); u && u->enabled)
                en.elements.push_back(u);
        if (!en.elements.empty()) ++shown;
    }
    return std::span<const Entry>(entries_.data(), shown);
}

} // namespace qt::player
