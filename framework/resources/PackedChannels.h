#pragma once

#include <cstdint>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/math/Precision.h"

// Channel conversions shared by the packed formats. Products are single precision and rounded once,
// half to even, from their exact double value; a NaN channel packs as 0.
namespace fw::packed {

// v limited to [lo, hi]; a NaN passes through (and later packs as 0).
inline float Clamp(float v, float lo, float hi) noexcept { return v < lo ? lo : (v > hi ? hi : v); }

inline std::int32_t RoundProduct(float product) noexcept { return RoundTo<std::int32_t>(precision::Wide(product)); }

// round(clamp(c, 0, 1) x steps).
inline std::uint32_t Unorm(float c, float steps) noexcept {
    return static_cast<std::uint32_t>(RoundProduct(Clamp(c, 0.0f, 1.0f) * steps));
}

// round(clamp(c, -1, 1) x 127), two's complement in 8 bits.
inline std::uint32_t Snorm8(float c) noexcept {
    return static_cast<std::uint32_t>(RoundProduct(Clamp(c, -1.0f, 1.0f) * 127.0f)) & 0xFFu;
}

// clamp(round(c x 32767), -32767, 32767), two's complement in 16 bits.
inline std::uint32_t Snorm16(float c) noexcept {
    std::int32_t v = RoundProduct(c * 32767.0f);
    v = v < -32767 ? -32767 : (v > 32767 ? 32767 : v);
    return static_cast<std::uint32_t>(v) & 0xFFFFu;
}

// round(clamp(c, -32768, 32767)), two's complement in 16 bits.
inline std::uint32_t SInt16(float c) noexcept {
    return static_cast<std::uint32_t>(RoundProduct(Clamp(c, -32768.0f, 32767.0f))) & 0xFFFFu;
}

inline float SignExtend8(std::uint32_t field) noexcept {
    return static_cast<float>(static_cast<std::int8_t>(static_cast<std::uint8_t>(field)));
}

inline float SignExtend16(std::uint32_t field) noexcept {
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(field)));
}

// The text form of the formats that show their raw bits: `digits` upper-case hex digits.
std::string HexText(std::uint64_t value, int digits);

}  // namespace fw::packed
