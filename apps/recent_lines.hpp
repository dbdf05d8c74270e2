// The log lines a script's next `expect log` looks through: the most recent ones only, so that a
// long run without an `expect log` holds a bounded amount (it once kept every line, 580 MB over a
// long run); the older lines are dropped and counted.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace qt::runner {

class RecentLines {
  public:
    static constexpr std::size_t kDefaultCapacity = 100'000;
    explicit RecentLines(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void push_back(std::string line) {
        if (lines_.size() == capacity_) {
            lines_.pop_front();
            ++dropped_;
        }
        lines_.push_back(std::move(line));
    }
    void clear() {
        lines_.clear();
        dropped_ = 0;
    }
    /// Lines dropped since the last clear, oldest first.
    std::size_t dropped() const { return dropped_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

  private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
    std::size_t dropped_ = 0;
};

} // namespace qt::runner
