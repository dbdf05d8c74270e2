// The process-wide handle table: slots reused through a free list, generations never reused.
#include "platform/handle.hpp"

namespace qt {
namespace handles {

Handle acquire(Object* owner) {
    detail::Table& t = detail::table;
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = std::uint32_t(t.slots.size());
        t.slots.push_back(detail::Slot{});
    }
    // A reused slot keeps the generation that release() advanced, so the new handle differs from
    // the one just released.
    t.slots[index].owner = owner;
    ++t.live;
    return Handle{index, t.slots[index].generation};
}

void release(Handle h) {
    detail::Table& t = detail::table;
    if (h.index == 0 || h.index >= t.slots.size()) return;
    detail::Slot& s = t.slots[h.index];
    // Releasing {5, 2} moves slot 5 to generation 3; a second release of {5, 2} stops here, so the
    // slot is not put on the free list twice.
    if (s.generation != h.generation) return;
    s.owner = nullptr;
    // On wrap-around the counter skips 0.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(h.index);
    --t.live;
}

} // namespace handles

void throwEmptyReference(const void* refAddress, const char* typeName) {
    throw ContentError(std::string("empty reference to ") + typeName, refAddress);
}

} // namespace qt
