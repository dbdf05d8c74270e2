// UI list: the walk that finds the UI's objects, and the per-frame pick of the shown ones.
#include "player/frame/ui_list.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/ui.hpp"

namespace qt::player {

void UiList::layout(Engine& e) {
    ++layouts_;
    candidates_.clear();
    // Depth first in child order without recursion, as the scene lists its objects; inactive
    // subtrees too, since they may be shown later without any component changing.
    std::vector<const Transform*> stack;
    for (auto r = e.roots().rbegin(); r != e.roots().rend(); ++r) stack.push_back(*r);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        for (const auto& c : o.components())
            if (dynamic_cast<const UiElement*>(c.get())) {
                candidates_.push_back(&o);
                break;
            }
        const auto& ch = t->children();
        for (auto i = ch.rbegin(); i != ch.rend(); ++i) stack.push_back(*i);
    }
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
