// Generation-checked handles: how designer-set references name objects and components.
//
// Every world (an Engine) has a handle table of its own; every GameObject and Component of the
// world owns one slot of it, taken when the object joins the world. A handle is (slot,
// generation, world): destroying the owner bumps the slot's generation, so every handle to it
// reads as empty from then on, with no dangling pointer anywhere; and the world's id (its place
// in the directory of live tables and that place's generation) keeps a handle of one world from
// ever reading as an object of another, or of a world made after its own was gone. The directory
// is the one thing the process keeps of its worlds: a Ref is read with no world at hand. A table
// is touched only from the thread that runs its world.
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qt {

class Object;

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 is never issued: a default handle is empty
    std::uint32_t world = 0;      // 0 is never issued either
    friend auto operator<=>(Handle, Handle) = default;
};

/// For unordered maps keyed by handle.
struct HandleHash {
    std::size_t operator()(Handle h) const {
        const std::uint64_t k = (std::uint64_t(h.index) << 32) | h.generation;
        return std::size_t(k ^ (std::uint64_t(h.world) * 0x9E3779B97F4A7C15ull));
    }
};

/// One world's handles: slots reused through a free list, generations never reused.
class HandleTable {
  public:
    /// Takes a place in the directory. Throws std::runtime_error when too many worlds live at once.
    HandleTable();
    /// Leaves the directory: every handle of this world reads as empty from then on.
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    Handle acquire(Object* owner);
    /// Nothing for a handle of another world or one already released.
    void release(Handle h);
    /// The live owner of `h`, or nullptr when it is empty, of another world or its owner is gone.
    Object* resolve(Handle h) const {
        if (h.world != world_ || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.owner : nullptr;
    }
    /// Handles taken and not yet released.
    std::size_t live() const { return live_; }
    std::uint32_t world() const { return world_; }

  private:
    struct Slot {
        Object* owner = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_{Slot{}}; // slot 0 stays empty so that {0, 0} never resolves
    std::vector<std::uint32_t> freeList_;
    std::size_t live_ = 0;
    std::uint32_t world_ = 0;
};

namespace handles {

namespace detail {
constexpr std::uint32_t kWorldSlots = 1u << 12; // worlds alive at once; slot 0 is never used
constexpr std::uint32_t kWorldSlotMask = kWorldSlots - 1;
// At namespace scope and inline, so that a resolve is a load and the table's own compare: every
// Ref read and every tween step goes through it.
inline std::atomic<const HandleTable*> tables[kWorldSlots];
} // namespace detail

/// The live owner of `h` in whichever world it belongs to, or nullptr when it is empty, its owner
/// is gone or its world is.
inline Object* resolve(Handle h) {
    const HandleTable* t =
        detail::tables[h.world & detail::kWorldSlotMask].load(std::memory_order_acquire);
    return t ? t->resolve(h) : nullptr;
}
/// Release `h` in its world's table; nothing when that world is gone.
void release(Handle h);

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
