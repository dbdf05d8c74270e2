// The solver's state hash: a walk over reflected values that hashes their bytes, numbers rounded
// so that the float noise of a settled world does not tell two states apart.
#pragma once

#include "platform/json_decl.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qt {
struct ValueKind;
class GameObject;
} // namespace qt

namespace qt::solve {

/// FNV-1a over bytes, and a word at a time over numbers (a fingerprint is mostly numbers).
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    /// Ended by a zero byte, so that "ab" + "c" and "a" + "bc" differ.
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        bytes("", 1);
    }
    void integer(long long v) {
        h = (h ^ static_cast<std::uint64_t>(v)) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    /// `v` rounded to a multiple of `step`.
    void number(double v, double step) { integer(std::isfinite(v) ? std::llround(v / step) : 0); }
    /// A field's float: a whole number as itself, any other to a thousandth; each tagged, so
    /// that a whole 1 and a rounded 0.001 differ.
    void real(float v) {
        if (!std::isfinite(v)) {
            integer(kNotFinite);
        } else if (v == std::floor(v) && std::fabs(v) < 1e15f) {
            integer(kWhole);
            integer(static_cast<long long>(v));
        } else {
            number(v, 1e-3);
        }
    }
    /// The object's key ("@id" or its path), or none.
    void object(const GameObject* o);
    /// A JSON value, numbers as real() takes them (for values with a codec of their own).
    void json(const Json& j);
    /// A value of kind `k` at `v`: its bytes for plain values, its parts for lists, records and
    /// events, its JSON for kinds with a codec of their own.
    void value(const ValueKind& k, const void* v);

  private:
    static constexpr long long kNotFinite = 0x7ff8'0000'0000'0001ll;
    static constexpr long long kWhole = 0x7ff8'0000'0000'0002ll;
};

} // namespace qt::solve
