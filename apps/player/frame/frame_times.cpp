// Frame-time ring and the clock that fills it.
#include "player/frame/frame_times.hpp"

#include <algorithm>
#include <cstdio>

namespace qt::player {

namespace {
// Turns the time points of each frame into a sample of milliseconds and keeps the latest samples
// in a ring. beginFrame closes the previous frame, so its length is known only when the next one
// starts, and mean and peakFrameMs read the ring through at(), which hides where it begins.
float ms(FrameClock::Clock::duration d) {
    return std::chrono::duration<float, std::milli>(d).count();
}
} // namespace

void FrameTimes::add(Sample s) {
    ring_[next_] = s;
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

const FrameTimes::Sample& FrameTimes::at(std::size_t i) const {
    // The oldest kept sample sits at next_ once the ring is full, at 0 before.
    const std::size_t oldest = count_ == kCapacity ? next_ : 0;
    // With 240 samples kept and next_ at 5, at(0) reads slot 5 and at(239) reads (5 + 239) % 240 =
    // 4, the newest.
    return ring_[(oldest + i) % kCapacity];
}

FrameTimes::Sample FrameTimes::mean(std::size_t n) const {
    n = std::min(n, count_);
    Sample m;
    // Without this return an empty record would divide by zero below.
    if (n == 0) return m;
    for (std::size_t i = count_ - n; i < count_; ++i) {
        const Sample& s = at(i);
        m.frameMs += s.frameMs;
        m.logicMs += s.logicMs;
        m.renderMs += s.renderMs;
    }
    const float k = 1.0f / float(n);
    return Sample{m.frameMs * k, m.logicMs * k, m.renderMs * k};
}

float FrameTimes::peakFrameMs() const {
    float peak = 0;
    for (std::size_t i = 0; i < count_; ++i) peak = std::max(peak, at(i).frameMs);
    return peak;
}

void FrameClock::beginFrame(FrameTimes& times, Clock::time_point now) {
    // A frame that never reached its render mark (a closed window) is not recorded.
    if (logged_ && rendered_)
        times.add({ms(now - start_), ms(logicEnd_ - start_), ms(renderEnd_ - logicEnd_)});
    start_ = now;
    logged_ = rendered_ = false;
}

void FrameClock::logicDone(Clock::time_point now) {
    logicEnd_ = now;
    logged_ = true;
}

void FrameClock::renderDone(Clock::time_point now) {
    renderEnd_ = now;
    // Copying logged_ drops a render mark that had no logic mark before it, which would otherwise
    // be measured from an older frame's logicEnd_.
    rendered_ = logged_;
}

std::string frameTimesJson(const FrameTimes& times, std::size_t n) {
    const FrameTimes::Sample m = times.mean(n);
    char line[160];
    std::snprintf(line, sizeof line,
                  R"({"frameTimes":{"frames":%zu,"frameMs":%.3f,"logicMs":%.3f,"renderMs":%.3f}})",
                  std::min(n, times.size()), double(m.frameMs), double(m.logicMs),
                  double(m.renderMs));
    return line;
}

} // namespace qt::player
