#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace fw::testing {

inline std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

inline float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace fw::testing
