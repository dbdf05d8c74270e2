// The process-wide handle table: slots reused through a free list, generations never reused.
#include "platform/handle.hpp"

#include <vector>

namespace qt {
namespace {

struct Slot {
    Object* owner = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so that {0, 0} never resolves
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

namespace handles {

Handle acquire(Object* owner) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = std::uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].owner = owner;
    ++t.live;
    return Handle{index, t.slots[index].generation};
}

void release(Handle h) {
    Table& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return;
    Slot& s = t.slots[h.index];
    if (s.generation != h.generation) return;
    s.owner = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(h.index);
    --t.live;
}

Object* resolve(Handle h) {
    const Table& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.owner : nullptr;
}

std::size_t liveCount() {
    return table().live;
}

} // namespace handles

void throwEmptyReference(const void* refAddress, const char* typeName) {
    throw ContentError(std::string("empty reference to ") + typeName, refAddress);
}

} // namespace qt
