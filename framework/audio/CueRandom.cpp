/*
 * Scrambles a stepping 64-bit state into random bits, from which the doubles and then the bounded
 * integers are derived.
 */
#include "framework/audio/CueRandom.h"

#include "framework/base/FloatConvert.h"

namespace fw {

std::uint64_t CueRandom::NextBits() noexcept {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps 53 bits, a double's full precision, so the largest result is 1 - 2^-53.
double CueRandom::NextDouble() noexcept { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

std::int32_t CueRandom::Next() noexcept { return NextBelow(0x7FFFFFFF); }

std::int32_t CueRandom::NextBelow(std::int32_t maxExclusive) noexcept {
    // Returns before drawing, so the sequence does not advance.
    if (maxExclusive <= 0) {
        return 0;
    }
    const std::int32_t value = TruncateTo<std::int32_t>(NextDouble() * maxExclusive);
    return value < maxExclusive ? value : maxExclusive - 1;
}

}  // namespace fw
