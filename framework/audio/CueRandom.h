#pragma once

#include <cstdint>

namespace fw {

// The pseudo-random source behind every random choice of the cue engine. Deterministic for a given
// seed (splitmix64), so tests reseed it and see the same choices every run.
class CueRandom {
public:
    explicit CueRandom(std::uint64_t seed) noexcept : state_(seed) {}

    void Reseed(std::uint64_t seed) noexcept { state_ = seed; }
    // 0 up to the largest positive 32-bit value, exclusive.
    std::int32_t Next() noexcept;
    // 0 .. maxExclusive - 1; a bound of 0 or less gives 0.
    std::int32_t NextBelow(std::int32_t maxExclusive) noexcept;
    // [0, 1).
    double NextDouble() noexcept;

private:
    std::uint64_t NextBits() noexcept;

    std::uint64_t state_;
};

}  // namespace fw
