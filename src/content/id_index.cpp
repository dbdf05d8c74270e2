// The flat id table of a scene being built.
#include "content/id_index.hpp"

#include <functional>

namespace qt::scene {

std::size_t IdIndex::slotOf(std::string_view id) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = std::hash<std::string_view>{}(id)&mask;
    while (slots_[i] && slots_[i]->id != id) i = (i + 1) & mask;
    return i;
}

void IdIndex::grow() {
    std::vector<GameObject*> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, nullptr);
    for (GameObject* o : old)
        if (o) slots_[slotOf(o->id)] = o;
}

bool IdIndex::insert(GameObject* o) {
    // At most half full: probes stay short.
    if (2 * (size_ + 1) > slots_.size()) grow();
    const std::size_t i = slotOf(o->id);
    if (slots_[i]) return false;
    slots_[i] = o;
    ++size_;
    return true;
}

GameObject* IdIndex::find(std::string_view id) const {
    if (slots_.empty()) return nullptr;
    return slots_[slotOf(id)];
}

} // namespace qt::scene
