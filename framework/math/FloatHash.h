#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace fw {

// The hash of a float shared by every math type: its bit pattern as a signed 32-bit integer, except
// that both zeros hash to 0 and every NaN hashes to 0x7F800000.
inline std::int32_t HashFloat(float value) noexcept {
    if (value == 0.0f) {
        return 0;
    }
    if (std::isnan(value)) {
        return 0x7F800000;
    }
    return std::bit_cast<std::int32_t>(value);
}

// One step of the chained hash: (h * 397) XOR next, in 32-bit wrapping arithmetic.
inline std::int32_t HashCombine397(std::int32_t h, std::int32_t next) noexcept {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(h) * 397u) ^ static_cast<std::uint32_t>(next));
}

// Sum of hashes in 32-bit wrapping arithmetic.
inline std::int32_t HashAdd(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace fw
