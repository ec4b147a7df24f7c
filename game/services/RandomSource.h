#pragma once

#include <cstdint>

#include "game/services/TinyMt32Generator.h"

namespace game {

// The one generator behind every random decision of the game. The singleton is seeded once per
// process from the platform's non-deterministic source; tests build their own with a seed. The
// order of draws is part of the game's behaviour. Game thread only.
class RandomSource {
public:
    static RandomSource& Instance();

    // Seeded from the platform source.
    RandomSource() : RandomSource(-1) {}
    // A negative seed is replaced by one from the platform source.
    explicit RandomSource(std::int32_t seed) : generator_(seed) {}
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // [0, 0x3FFFFFFD].
    std::int32_t Next() noexcept { return generator_.Next(); }
    // [0, n) for n > 0, 0 for n = 0 (still one step); a negative n raises ArgumentOutOfRangeError.
    std::int32_t NextBelow(std::int32_t n) { return generator_.NextBelow(n); }
    // [min, max), or min when equal (still one step); max < min raises as NextBelow does.
    std::int32_t NextInRange(std::int32_t min, std::int32_t max) { return generator_.NextInRange(min, max); }
    // [0, 1], both ends included: a caller that indexes with trunc(r x n) clamps to n - 1.
    float NextFloat() noexcept { return generator_.NextFloat(); }
    // True when NextFloat gives 0.5 or less (just over half the time).
    bool NextBool() noexcept { return NextFloat() <= 0.5f; }

    TinyMt32Generator& Generator() noexcept { return generator_; }

private:
    TinyMt32Generator generator_;
};

}  // namespace game
