// The objects of a scene being built, by id: a flat table of object pointers keyed by each
// object's own id, so that a level of many thousand ids costs a few bytes per id while it loads.
#pragma once

#include "platform/game_object.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qt::scene {

class IdIndex {
  public:
    /// Add `o` under `o->id` (which must not change while indexed). False when the id is taken.
    bool insert(GameObject* o);
    GameObject* find(std::string_view id) const;
    std::size_t size() const { return size_; }
    /// Every indexed object, in no particular order.
    template <class F> void forEach(F&& f) const {
        for (GameObject* o : slots_)
            if (o) f(o);
    }

  private:
    std::size_t slotOf(std::string_view id) const;
    void grow();
    std::vector<GameObject*> slots_; // open addressing, linear probing; a power of two long
    std::size_t size_ = 0;
};

} // namespace qt::scene
