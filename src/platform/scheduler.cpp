// Scheduled calls on a binary heap with lazy cancellation.
#include "platform/scheduler.hpp"

#include "platform/behaviour.hpp"

#include <algorithm>

namespace qt {
namespace {
// std heap functions build a max-heap; "later" is the greater element. A function object, not a
// function: passed as a pointer the comparison would be an indirect call on every heap step.
struct Later {
    bool operator()(const Scheduler::Call& a, const Scheduler::Call& b) const {
        if (a.due != b.due) return a.due > b.due;
        return a.order > b.order;
    }
};
constexpr Later later;
} // namespace

void Scheduler::schedule(Behaviour& b, const ActionInfo& action, double due) {
    heap_.push_back(Call{due, nextOrder_++, b.handle(), &action});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

bool Scheduler::popDue(double now, Call& out, Behaviour*& target) {
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        out = heap_.back();
        heap_.pop_back();
        target = static_cast<Behaviour*>(handles::resolve(out.behaviour));
        if (target) return true;
    }
    return false;
}

void Scheduler::compact() {
    std::size_t dead = 0;
    for (const Call& c : heap_)
        if (!handles::resolve(c.behaviour)) ++dead;
    if (dead * 2 < heap_.size() || dead == 0) return;
    std::erase_if(heap_, [](const Call& c) { return !handles::resolve(c.behaviour); });
    std::make_heap(heap_.begin(), heap_.end(), later);
}

} // namespace qt
