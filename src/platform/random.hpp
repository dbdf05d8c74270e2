// The one seedable random generator of the engine (`--seed`).
#pragma once

#include <cstdint>
#include <memory>

namespace qt {

/// A 64-bit Mersenne Twister: the same draws for the same seed on every platform. The generator
/// lives in random.cpp so that the engine's includers do not compile <random>.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0);
    Random(const Random& other);
    Random& operator=(const Random& other);
    ~Random();

    void seed(std::uint64_t s);
    /// Uniform in [0, 1], both ends included.
    float value();
    /// Uniform integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);

  private:
    struct Generator;
    std::unique_ptr<Generator> gen_;
};

} // namespace qt
