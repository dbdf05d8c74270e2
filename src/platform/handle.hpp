// Generation-checked handles: how designer-set references name objects and components.
//
// Every GameObject and Component owns one slot of a process-wide table; a handle is (slot,
// generation). Destroying the owner bumps the slot's generation, so every handle to it reads as
// empty from then on, with no dangling pointer anywhere. The table is touched only from the main
// thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qt {

class Object;

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 is never issued: a default handle is empty
    friend bool operator==(Handle, Handle) = default;
    /// Index and generation as one number, for maps keyed by handle.
    constexpr std::uint64_t key() const { return (std::uint64_t(index) << 32) | generation; }
};

namespace handles {

namespace detail {
struct Slot {
    Object* owner = nullptr;
    std::uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so that {0, 0} never resolves
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;
};
// At namespace scope and inline, so that a resolve is two loads and a compare: every Ref read and
// every tween step goes through it.
inline Table table;
} // namespace detail

Handle acquire(Object* owner);
void release(Handle h);
/// The live owner of `h`, or nullptr when it is empty or its owner is gone.
inline Object* resolve(Handle h) {
    const auto& slots = detail::table.slots;
    if (h.index >= slots.size()) return nullptr;
    const detail::Slot& s = slots[h.index];
    return s.generation == h.generation ? s.owner : nullptr;
}
inline std::size_t liveCount() {
    return detail::table.live;
}

} // namespace handles

/// A fault in level content met at run time: an empty reference, an index outside a list, a missing
/// component. The hook dispatcher catches it, ends that hook, logs one line and the frame goes on.
class ContentError : public std::runtime_error {
  public:
    explicit ContentError(const std::string& what, const void* refAddress = nullptr)
        : std::runtime_error(what), refAddress_(refAddress) {}
    /// Address of the empty reference that was dereferenced, if any: lets the dispatcher name the
    /// designer-set field it belongs to.
    const void* refAddress() const { return refAddress_; }

  private:
    const void* refAddress_;
};

[[noreturn]] void throwEmptyReference(const void* refAddress, const char* typeName);

} // namespace qt
