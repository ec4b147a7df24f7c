#pragma once

#include <cstdint>

namespace fw {

// IEEE 754 conversions between binary32 and binary16, rounding to nearest with ties to even.
class HalfConversion {
public:
    // Magnitudes that round to 65520 or more become infinity; infinities stay infinite; a NaN stays a
    // NaN with its top mantissa bits (a payload that would vanish becomes 1).
    static std::uint16_t FromFloat(float value) noexcept;
    static std::uint16_t FromFloatBits(std::uint32_t bits) noexcept;
    // Exact: subnormals keep their value, the infinities and NaNs come back as such.
    static float ToFloat(std::uint16_t half) noexcept;
};

}  // namespace fw
