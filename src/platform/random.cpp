// The engine's random generator: std::mt19937_64 behind the header's wall.
#include "platform/random.hpp"

#include <random>

namespace qt {

// value() and range() advance one generator state, so results depend on the seed and the order of
// calls.
struct Random::Generator {
    std::mt19937_64 gen;
};

Random::Random(std::uint64_t seed)
    : gen_(std::make_unique<Generator>(Generator{std::mt19937_64(seed)})) {}
// Copies the generator's state, so both objects continue with the same draws.
Random::Random(const Random& other) : gen_(std::make_unique<Generator>(*other.gen_)) {}
Random& Random::operator=(const Random& other) {
    if (this != &other) *gen_ = *other.gen_;
    return *this;
}
Random::~Random() = default;

void Random::seed(std::uint64_t s) {
    gen_->gen.seed(s);
}

float Random::value() {
    // As a double the divisor rounds to 2^64, so the highest draws give exactly 1.
    return float(double(gen_->gen()) / double(std::mt19937_64::max()));
}

int Random::range(int lo, int hi) {
    // An empty range uses up no draw.
    if (hi <= lo) return lo;
    return lo + int(gen_->gen() % std::uint64_t(std::int64_t(hi) - lo));
}

} // namespace qt
