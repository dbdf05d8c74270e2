// Handle tables and the directory of live worlds: a world's place is reused once it is gone, its
// generation never.
#include "platform/handle.hpp"

#include <mutex>

namespace qt {

namespace {
// Who may take a place in the directory: tables are made and dropped on any thread that runs a
// world; reads of a live place need no lock.
struct Places {
    std::mutex lock;
    std::uint16_t generation[handles::detail::kWorldSlots] = {};
    std::uint32_t next = 1;
    std::vector<std::uint32_t> free;
};
Places& places() {
    static Places p;
    return p;
}
} // namespace

HandleTable::HandleTable() {
    Places& p = places();
    const std::lock_guard<std::mutex> hold(p.lock);
    std::uint32_t slot;
    if (!p.free.empty()) {
        slot = p.free.back();
        p.free.pop_back();
    } else if (p.next < handles::detail::kWorldSlots) {
        slot = p.next++;
    } else {
        throw std::runtime_error("more than " + std::to_string(handles::detail::kWorldSlots - 1) +
                                 " worlds at once");
    }
    if (++p.generation[slot] == 0) p.generation[slot] = 1;
    world_ = slot | (std::uint32_t(p.generation[slot]) << 16);
    handles::detail::tables[slot].store(this, std::memory_order_release);
}

HandleTable::~HandleTable() {
    Places& p = places();
    const std::lock_guard<std::mutex> hold(p.lock);
    const std::uint32_t slot = world_ & handles::detail::kWorldSlotMask;
    handles::detail::tables[slot].store(nullptr, std::memory_order_release);
    p.free.push_back(slot);
}

Handle HandleTable::acquire(Object* owner) {
    std::uint32_t index;
    if (!freeList_.empty()) {
        index = freeList_.back();
        freeList_.pop_back();
    } else {
        index = std::uint32_t(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].owner = owner;
    ++live_;
    return Handle{index, slots_[index].generation, world_};
}

void HandleTable::release(Handle h) {
    if (h.world != world_ || h.index == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    if (s.generation != h.generation) return;
    s.owner = nullptr;
    if (++s.generation == 0) s.generation = 1;
    freeList_.push_back(h.index);
    --live_;
}

namespace handles {

void release(Handle h) {
    // Only the thread that runs a world releases its handles, and its table outlives them.
    HandleTable* t = const_cast<HandleTable*>(
        detail::tables[h.world & detail::kWorldSlotMask].load(std::memory_order_acquire));
    if (t) t->release(h);
}

} // namespace handles

void throwEmptyReference(const void* refAddress, const char* typeName) {
    throw ContentError(std::string("empty reference to ") + typeName, refAddress);
}

} // namespace qt
