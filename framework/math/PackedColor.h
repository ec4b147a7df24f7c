#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/math/NamedColorList.h"

namespace fw {

struct Vec3f;
struct Vec4f;
struct NamedColorEntry;

// A colour as four 8-bit channels in one 32-bit value: red in bits 0-7, green 8-15, blue 16-23,
// alpha 24-31 (so the bytes in memory read red, green, blue, alpha). Conversions from wider values
// clamp each channel to 0..255; alpha touches the colour channels only in the premultiply builders.
struct PackedColor {
    std::uint32_t PackedValue = 0;

    constexpr PackedColor() noexcept = default;
    constexpr explicit PackedColor(std::uint32_t packedValue) noexcept : PackedValue(packedValue) {}

    // Float channels are scaled by 255 in double precision and truncated toward zero, then clamped:
    // 0.5 gives 127, and NaN or out-of-range values end at 0 or 255.
    static PackedColor FromRgbaFloats(float red, float green, float blue, float alpha) noexcept;
    static PackedColor FromRgbaFloats(const Vec4f& channels) noexcept;
    static PackedColor FromRgbFloats(float red, float green, float blue) noexcept;
    static PackedColor FromRgbFloats(const Vec3f& channels) noexcept;
    static PackedColor WithAlphaInt(PackedColor color, std::int32_t alpha) noexcept;
    static PackedColor WithAlphaFloat(PackedColor color, float alpha) noexcept;
    static PackedColor FromRgbInts(std::int32_t red, std::int32_t green, std::int32_t blue) noexcept;
    static PackedColor FromRgbaInts(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) noexcept;
    static constexpr PackedColor FromRgbaBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                               std::uint8_t alpha) noexcept {
        return PackedColor(static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
                           static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(alpha) << 24);
    }
    // From straight alpha to premultiplied alpha.
    static PackedColor PremultiplyFloats(const Vec4f& straight) noexcept;
    static PackedColor PremultiplyInts(std::int32_t red, std::int32_t green, std::int32_t blue,
                                       std::int32_t alpha) noexcept;

    std::uint8_t B() const noexcept { return Channel(16); }
    void SetB(std::uint8_t value) noexcept { SetChannel(16, value); }
    std::uint8_t G() const noexcept { return Channel(8); }
    void SetG(std::uint8_t value) noexcept { SetChannel(8, value); }
    std::uint8_t R() const noexcept { return Channel(0); }
    void SetR(std::uint8_t value) noexcept { SetChannel(0, value); }
    std::uint8_t A() const noexcept { return Channel(24); }
    void SetA(std::uint8_t value) noexcept { SetChannel(24, value); }

    friend constexpr bool operator==(PackedColor a, PackedColor b) noexcept { return a.PackedValue == b.PackedValue; }
    friend constexpr bool operator!=(PackedColor a, PackedColor b) noexcept { return !(a == b); }
    bool Equals(PackedColor other) const noexcept { return *this == other; }
    // True only when the value holds a PackedColor with the same packed value.
    bool EqualsObject(const std::any& value) const noexcept;
    // The packed value read as signed: white hashes to -1.
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(PackedValue); }

    std::string ToString() const;
    std::string DebugText() const;

    // Interpolations clamp the amount to [0, 1] and truncate each channel, so a halfway blend of 0
    // and 255 gives 127. The output of the Ref forms may be one of the inputs.
    static PackedColor Lerp(PackedColor color1, PackedColor color2, float amount) noexcept;
    static void LerpRef(const PackedColor& color1, const PackedColor& color2, float amount,
                        PackedColor& result) noexcept;
    static PackedColor LerpWeighted(PackedColor color1, PackedColor color2, float amount) noexcept;
    static void LerpWeightedRef(const PackedColor& color1, const PackedColor& color2, float amount,
                                PackedColor& result) noexcept;

    // Scales all four channels, alpha included, truncating and clamping each.
    static PackedColor MultiplyScalar(PackedColor color, float scale) noexcept;
    static void MultiplyScalarRef(const PackedColor& color, float scale, PackedColor& result) noexcept;
    friend PackedColor operator*(PackedColor color, float scale) noexcept { return MultiplyScalar(color, scale); }
    friend PackedColor operator*(float scale, PackedColor color) noexcept { return MultiplyScalar(color, scale); }

    Vec3f ToVec3f() const noexcept;
    Vec4f ToVec4f() const noexcept;
    void Deconstruct(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const noexcept;
    void Deconstruct(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue, std::uint8_t& alpha) const noexcept;
    void Deconstruct(float& red, float& green, float& blue) const noexcept;
    void Deconstruct(float& red, float& green, float& blue, float& alpha) const noexcept;

#define FW_DECLARE_NAMED_COLOR(name, red, green, blue, alpha) static const PackedColor name;
    FW_NAMED_COLORS(FW_DECLARE_NAMED_COLOR)
#undef FW_DECLARE_NAMED_COLOR

#define FW_COUNT_NAMED_COLOR(name, red, green, blue, alpha) +1
    static constexpr std::size_t NamedColorCount = 0 FW_NAMED_COLORS(FW_COUNT_NAMED_COLOR);
#undef FW_COUNT_NAMED_COLOR

    // Every named colour with its name, in entry order.
    static const std::array<NamedColorEntry, NamedColorCount>& NamedColors() noexcept;

private:
    constexpr std::uint8_t Channel(int shift) const noexcept {
        return static_cast<std::uint8_t>(PackedValue >> shift);
    }
    constexpr void SetChannel(int shift, std::uint8_t value) noexcept {
        PackedValue = (PackedValue & ~(0xFFu << shift)) | static_cast<std::uint32_t>(value) << shift;
    }
};

struct NamedColorEntry {
    std::string_view Name;
    PackedColor Color;
};

// Constant-initialised, so they are complete before any code can read them.
#define FW_DEFINE_NAMED_COLOR(name, red, green, blue, alpha) \
    inline constexpr PackedColor PackedColor::name = PackedColor::FromRgbaBytes(red, green, blue, alpha);
FW_NAMED_COLORS(FW_DEFINE_NAMED_COLOR)
#undef FW_DEFINE_NAMED_COLOR

}  // namespace fw
