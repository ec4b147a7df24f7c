/*
 * Builds, blends, scales and prints colours held as four byte channels in one 32-bit word. Float
 * input is first turned into integers by ScaleToChannel; integer channels, blend results and
 * scaled colours then go through FromRgbaInts, which clamps them before Pack joins the bytes.
 * WithAlphaInt takes another path: it clamps and swaps the alpha byte alone and leaves the other
 * bits as they were. Value forms such as Lerp call their Ref forms, which finish the new colour
 * before assigning it, so output and input may be the same object.
 */
#include "framework/math/PackedColor.h"

#include "framework/base/FloatConvert.h"
#include "framework/math/Int32Wrap.h"
#include "framework/math/IntTextLiterals.h"
#include "framework/math/Precision.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

namespace {

using precision::Narrow;
using precision::Wide;

constexpr std::int32_t ClampToByte(std::int32_t value) noexcept {
    if (value > 255) {
        return 255;
    }
    return value < 0 ? 0 : value;
}

// True when every bit outside the low byte is clear in all of them, so all lie in 0..255.
constexpr bool AllBytes(std::uint32_t orOfChannels) noexcept {
    return orOfChannels <= 255u;
}

// Needs each channel in 0..255 already, since a larger one would spill into its neighbour's bits.
// The casts come before the shifts so that 255 << 24 is done unsigned. Channels 1, 2, 3, 4 give
// 0x04030201.
constexpr std::uint32_t Pack(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) noexcept {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(alpha) << 24;
}

// Saturating, so NaN and huge values reach the clamp as 0 or an extreme instead of being undefined.
std::int32_t ScaleToChannel(float value) noexcept {
    return TruncateTo<std::int32_t>(Wide(value) * 255.0);
}

// The binary digits of c / 255 repeat every eight bits, so the quotient never rounds down at float
// precision, and ScaleToChannel brings each byte back unchanged.
float ChannelToFloat(std::uint8_t channel) noexcept {
    return static_cast<float>(channel) / 255.0f;
}

// A channel through the interpolation: the formula in double, rounded once to float, truncated.
std::int32_t InterpolatedChannel(double value) noexcept {
    // Narrowing first lifts a value such as 199.99999999999997 to 200, so truncation yields 200
    // and not 199.
    return TruncateTo<std::int32_t>(Narrow(value));
}

float ClampAmount(float amount) noexcept {
    // Written as comparisons that are false for NaN, so a NaN amount stays NaN (and ends as 0).
    if (amount > 1.0f) {
        amount = 1.0f;
    }
    if (amount < 0.0f) {
        amount = 0.0f;
    }
    return amount;
}

// Each channel pair through an interpolation formula of (p1, p2, clamped amount) in double; the
// result rounded once to float and truncated.
template <typename Formula>
PackedColor BlendChannels(const PackedColor& color1, const PackedColor& color2, float amount,
                          Formula formula) noexcept {
    // Clamped once, so the four channels share one amount. A NaN amount makes the whole colour 0,
    // alpha included.
    const double s = ClampAmount(amount);
    const auto channel = [s, &formula](std::uint8_t c1, std::uint8_t c2) {
        return InterpolatedChannel(formula(Wide(static_cast<float>(c1)), Wide(static_cast<float>(c2)), s));
    };
    return PackedColor::FromRgbaInts(channel(color1.R(), color2.R()), channel(color1.G(), color2.G()),
                                     channel(color1.B(), color2.B()), channel(color1.A(), color2.A()));
}

}  // namespace

// Inputs 1, 0.5, -1, 2 scale to 255, 127, -255, 510 and leave FromRgbaInts as 255, 127, 0, 255.
PackedColor PackedColor::FromRgbaFloats(float red, float green, float blue, float alpha) noexcept {
    return FromRgbaInts(ScaleToChannel(red), ScaleToChannel(green), ScaleToChannel(blue), ScaleToChannel(alpha));
}

PackedColor PackedColor::FromRgbaFloats(const Vec4f& channels) noexcept {
    return FromRgbaFloats(channels.X, channels.Y, channels.Z, channels.W);
}

PackedColor PackedColor::FromRgbFloats(float red, float green, float blue) noexcept {
    return FromRgbInts(ScaleToChannel(red), ScaleToChannel(green), ScaleToChannel(blue));
}

PackedColor PackedColor::FromRgbFloats(const Vec3f& channels) noexcept {
    return FromRgbFloats(channels.X, channels.Y, channels.Z);
}

// Replaces alpha without rescaling the colour channels, so a premultiplied colour no longer
// matches its new alpha.
PackedColor PackedColor::WithAlphaInt(PackedColor color, std::int32_t alpha) noexcept {
    // The unsigned cast turns a negative alpha into a huge number, so one test catches both ends.
    // Unclamped, 256 << 24 would lose its only set bit and come out as alpha 0; clamped, it is
    // 255.
    if (!AllBytes(static_cast<std::uint32_t>(alpha))) {
        alpha = ClampToByte(alpha);
    }
    return PackedColor((color.PackedValue & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24);
}

PackedColor PackedColor::WithAlphaFloat(PackedColor color, float alpha) noexcept {
    return WithAlphaInt(color, ScaleToChannel(alpha));
}

PackedColor PackedColor::FromRgbInts(std::int32_t red, std::int32_t green, std::int32_t blue) noexcept {
    return FromRgbaInts(red, green, blue, 255);
}

PackedColor PackedColor::FromRgbaInts(std::int32_t red, std::int32_t green, std::int32_t blue,
                                      std::int32_t alpha) noexcept {
    // A bit above the low byte in one channel survives the OR, and a negative channel sets the top
    // bit, so one comparison decides for four. Channels 300, -5, 10, 255 take the branch and
    // become 255, 0, 10, 255.
    const auto all = static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) |
                     static_cast<std::uint32_t>(blue) | static_cast<std::uint32_t>(alpha);
    if (!AllBytes(all)) {
        red = ClampToByte(red);
        green = ClampToByte(green);
        blue = ClampToByte(blue);
        alpha = ClampToByte(alpha);
    }
    return PackedColor(Pack(red, green, blue, alpha));
}

// Alpha is not clamped before it multiplies the colours. Straight (1, 0.5, 0, 0.5) becomes (0.5,
// 0.25, 0, 0.5), stored as 127, 63, 0, 127.
PackedColor PackedColor::PremultiplyFloats(const Vec4f& straight) noexcept {
    const float alpha = straight.W;
    return FromRgbaFloats(straight.X * alpha, straight.Y * alpha, straight.Z * alpha, alpha);
}

// Channel 200 with alpha 128 gives 25600 / 255 = 100. The raw alpha is the multiplier: with alpha
// 300, channel 100 gives 117, while the stored alpha is clamped to 255.
PackedColor PackedColor::PremultiplyInts(std::int32_t red, std::int32_t green, std::int32_t blue,
                                         std::int32_t alpha) noexcept {
    // The products are 32-bit and wrap for absurd inputs; dividing by 255 can then never overflow.
    const auto premultiply = [alpha](std::int32_t channel) { return WrapMultiply(channel, alpha) / 255; };
    return FromRgbaInts(premultiply(red), premultiply(green), premultiply(blue), alpha);
}

bool PackedColor::EqualsObject(const std::any& value) const noexcept {
    // The pointer form of any_cast returns null for an empty value or another type instead of
    // throwing, which this noexcept method relies on.
    const auto* other = std::any_cast<PackedColor>(&value);
    return other != nullptr && *this == *other;
}

std::string PackedColor::ToString() const {
    std::string text = "{R:";
    // to_string takes the byte as an integer, so it prints a decimal number and not a character.
    text += std::to_string(R());
    text += " G:";
    text += std::to_string(G());
    text += " B:";
    text += std::to_string(B());
    text += " A:";
    text += std::to_string(A());
    text += int_text::Closing;
    return text;
}

std::string PackedColor::DebugText() const {
    std::string text = std::to_string(R());
    for (const std::uint8_t channel : {G(), B(), A()}) {
        text += int_text::DebugSeparator;
        text += std::to_string(channel);
    }
    return text;
}

PackedColor PackedColor::Lerp(PackedColor color1, PackedColor color2, float amount) noexcept {
    PackedColor result;
    LerpRef(color1, color2, amount, result);
    return result;
}

void PackedColor::LerpRef(const PackedColor& color1, const PackedColor& color2, float amount,
                          PackedColor& result) noexcept {
    // At amount 0.25, channels 10 and 20 give 10 + 10 * 0.25 = 12.5, stored as 12.
    result = BlendChannels(color1, color2, amount, [](double p1, double p2, double s) { return p1 + (p2 - p1) * s; });
}

PackedColor PackedColor::LerpWeighted(PackedColor color1, PackedColor color2, float amount) noexcept {
    PackedColor result;
    LerpWeightedRef(color1, color2, amount, result);
    return result;
}

// Algebraically the same as LerpRef: 0.75 * 10 + 20 * 0.25 is again 12.5. Only the roundings along
// the way can differ.
void PackedColor::LerpWeightedRef(const PackedColor& color1, const PackedColor& color2, float amount,
                                  PackedColor& result) noexcept {
    result = BlendChannels(color1, color2, amount,
                           [](double p1, double p2, double s) { return (1.0 - s) * p1 + p2 * s; });
}

PackedColor PackedColor::MultiplyScalar(PackedColor color, float scale) noexcept {
    PackedColor result;
    MultiplyScalarRef(color, scale, result);
    return result;
}

void PackedColor::MultiplyScalarRef(const PackedColor& color, float scale, PackedColor& result) noexcept {
    const double s = scale;
    // Truncates straight from double, without the blends' rounding to float. Channel 10 with scale
    // 0.7f, which lies slightly below 0.7, gives 6.9999999 and so 6, where InterpolatedChannel
    // would give 7.
    const auto channel = [s](std::uint8_t c) { return TruncateTo<std::int32_t>(static_cast<double>(c) * s); };
    result = FromRgbaInts(channel(color.R()), channel(color.G()), channel(color.B()), channel(color.A()));
}

// Alpha is dropped, and the colour channels are not divided by it.
Vec3f PackedColor::ToVec3f() const noexcept {
    Vec3f result;
    result.X = ChannelToFloat(R());
    result.Y = ChannelToFloat(G());
    result.Z = ChannelToFloat(B());
    return result;
}

Vec4f PackedColor::ToVec4f() const noexcept {
    Vec4f result;
    result.X = ChannelToFloat(R());
    result.Y = ChannelToFloat(G());
    result.Z = ChannelToFloat(B());
    result.W = ChannelToFloat(A());
    return result;
}

// The types of the output variables pick the overload: bytes get the raw channels, floats get them
// divided by 255.
void PackedColor::Deconstruct(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const noexcept {
    red = R();
    green = G();
    blue = B();
}

void PackedColor::Deconstruct(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                              std::uint8_t& alpha) const noexcept {
    red = R();
    green = G();
    blue = B();
    alpha = A();
}

void PackedColor::Deconstruct(float& red, float& green, float& blue) const noexcept {
    red = ChannelToFloat(R());
    green = ChannelToFloat(G());
    blue = ChannelToFloat(B());
}

void PackedColor::Deconstruct(float& red, float& green, float& blue, float& alpha) const noexcept {
    red = ChannelToFloat(R());
    green = ChannelToFloat(G());
    blue = ChannelToFloat(B());
    alpha = ChannelToFloat(A());
}

// The count comes from the same macro list as the constants and the table, so adding or removing
// an entry stops the build until this number is changed.
static_assert(PackedColor::NamedColorCount == 142, "the named colours are a fixed, ordered set");

const std::array<NamedColorEntry, PackedColor::NamedColorCount>& PackedColor::NamedColors() noexcept {
// Takes only the name, as text through #name and as the constant it refers to; the channel values
// were already used to define that constant.
#define FW_NAMED_COLOR_ENTRY(name, red, green, blue, alpha) NamedColorEntry{#name, PackedColor::name},
    static constexpr std::array<NamedColorEntry, NamedColorCount> entries{{FW_NAMED_COLORS(FW_NAMED_COLOR_ENTRY)}};
#undef FW_NAMED_COLOR_ENTRY
    return entries;
}

}  // namespace fw
