#pragma once

#include <cstdint>

namespace game {

// Placeholder until the random source lands: a fixed-seed 32-bit xorshift, so that runs repeat, with
// floats in [0, 1) from its top 24 bits.
class RandomSource {
public:
    static RandomSource& Instance() {
        static RandomSource instance;
        return instance;
    }

    float NextFloat() noexcept {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint32_t state_ = 2463534242u;
};

}  // namespace game
