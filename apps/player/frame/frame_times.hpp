// The player's frame-time record: the last few seconds of frames (whole frame, logic, render) in a
// fixed ring, for the F1 overlay's readout and graph. Nothing here allocates after construction.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>

namespace qt::player {

class FrameTimes {
  public:
    /// About four seconds at 60 frames a second.
    static constexpr std::size_t kCapacity = 240;

    struct Sample {
        float frameMs = 0;  // start of one frame to the start of the next (swap and wait included)
        float logicMs = 0;  // the engine's step and what the player does beside it
        float renderMs = 0; // building and submitting the drawing, before the swap
    };

    void add(Sample s);
    std::size_t size() const { return count_; }
    /// The `i`th kept sample, oldest first. Precondition: i < size().
    const Sample& at(std::size_t i) const;
    /// Mean of the last `n` samples (all kept ones when fewer); zeros when empty.
    Sample mean(std::size_t n) const;
    /// The largest whole-frame time kept (0 when empty).
    float peakFrameMs() const;

  private:
    std::array<Sample, kCapacity> ring_{};
    std::size_t next_ = 0, count_ = 0;
};

/// The mean of the last `n` samples as one JSON line (no newline), the same on the desktop and
/// the web page so that the two can be set side by side:
/// {"frameTimes":{"frames":60,"frameMs":16.667,"logicMs":0.210,"renderMs":0.950}}
std::string frameTimesJson(const FrameTimes& times, std::size_t n);

/// Times the parts of one shown frame: mark() at each boundary, then the sample goes in at the
/// start of the next frame, once the whole frame's length is known.
class FrameClock {
  public:
    using Clock = std::chrono::steady_clock;
    /// Start of a frame: closes the previous one (if any) into `times`.
    void beginFrame(FrameTimes& times, Clock::time_point now = Clock::now());
    void logicDone(Clock::time_point now = Clock::now());
    void renderDone(Clock::time_point now = Clock::now());

  private:
    Clock::time_point start_{}, logicEnd_{}, renderEnd_{};
    bool logged_ = false, rendered_ = false;
};

} // namespace qt::player
