// Scheduled calls: (behaviour, action name, due game time), never merged.
//
// A binary heap ordered by (due, request order), so a request and a call cost O(log n) with tens of
// thousands pending. Cancellation is lazy: a call whose behaviour is gone is dropped when it comes
// due (the heap is rebuilt without such calls when they outnumber the live ones). Calls survive the
// behaviour's object being inactive or the behaviour disabled.
#pragma once

#include "platform/ref.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qt {

class Behaviour;
struct ActionInfo;

class Scheduler {
  public:
    struct Call {
        double due;
        std::uint64_t order;
        Handle behaviour;
        const ActionInfo* action;
    };

    void schedule(Behaviour& b, const ActionInfo& action, double due);
    /// Pop the next call due at or before `now` whose behaviour still exists; false when none.
    bool popDue(double now, Call& out, Behaviour*& target);
    std::size_t pending() const { return heap_.size(); }
    void clear() { heap_.clear(); }
    /// Drop calls of destroyed behaviours when they are the majority (after a scene load).
    void compact();

  private:
    std::vector<Call> heap_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace qt
