// The one seedable random generator of the engine (`--seed`).
#pragma once

#include <cstdint>
#include <random>

namespace qt {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Uniform in [0, 1], both ends included.
    float value() { return float(double(gen_()) / double(std::mt19937_64::max())); }
    /// Uniform integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + int(gen_() % std::uint64_t(std::int64_t(hi) - lo));
    }

  private:
    std::mt19937_64 gen_;
};

} // namespace qt
