#include "framework/resources/HalfConversion.h"

#include <bit>

namespace fw {
namespace {

// q rounded after dropping its low `shift` bits, ties to even.
std::uint32_t ShiftRoundEven(std::uint32_t q, std::uint32_t shift) noexcept {
    const std::uint32_t kept = q >> shift;
    const std::uint32_t rest = q & ((1u << shift) - 1u);
    const std::uint32_t half = 1u << (shift - 1u);
    return (rest > half || (rest == half && (kept & 1u) != 0)) ? kept + 1u : kept;
}

}  // namespace

std::uint16_t HalfConversion::FromFloatBits(std::uint32_t bits) noexcept {
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFFu) {
        if (mantissa == 0) {
            return static_cast<std::uint16_t>(sign | 0x7C00u);
        }
        const std::uint32_t payload = mantissa >> 13;
        return static_cast<std::uint16_t>(sign | 0x7C00u | (payload != 0 ? payload : 1u));
    }
    if (exponent <= 101) {  // below 2^-25: rounds to zero
        return sign;
    }
    if (exponent >= 143) {  // 2^16 and above
        return static_cast<std::uint16_t>(sign | 0x7C00u);
    }
    if (exponent < 113) {  // below 2^-14: a subnormal half in units of 2^-24
        const std::uint32_t significand = mantissa | 0x800000u;
        return static_cast<std::uint16_t>(sign | ShiftRoundEven(significand, 126u - exponent));
    }
    // A carry out of the mantissa moves into the exponent, which is what rounding up must do; it
    // reaches 0x7C00, infinity, from 65520 upward.
    const std::uint32_t rounded = ShiftRoundEven(((exponent - 112u) << 23) | mantissa, 13u);
    return static_cast<std::uint16_t>(sign | (rounded >= 0x7C00u ? 0x7C00u : rounded));
}

std::uint16_t HalfConversion::FromFloat(float value) noexcept {
    return FromFloatBits(std::bit_cast<std::uint32_t>(value));
}

float HalfConversion::ToFloat(std::uint16_t half) noexcept {
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1Fu;
    const std::uint32_t mantissa = half & 0x3FFu;
    if (exponent == 0) {
        // mantissa x 2^-24 is exact in single precision.
        const float magnitude = static_cast<float>(mantissa) * 0x1p-24f;
        return std::bit_cast<float>(sign | std::bit_cast<std::uint32_t>(magnitude));
    }
    if (exponent == 31) {
        return std::bit_cast<float>(sign | 0x7F800000u | (mantissa << 13));
    }
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

}  // namespace fw
