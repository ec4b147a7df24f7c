/*
 * Converts between three floats and a 5-6-5 bit layout, with two ways in: Pack, used by the
 * constructors, and PackVec4, which does its own scaling and can therefore store different bits
 * for the same input.
 */
#include "framework/resources/PackedUnorm565.h"

#include "framework/base/FloatConvert.h"
#include "framework/math/Precision.h"
#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint16_t PackedUnorm565::Pack(float x, float y, float z) noexcept {
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(packed::Unorm(x, 31.0f)) << 11) |
                                      (static_cast<std::uint32_t>(packed::Unorm(y, 63.0f)) << 5) |
                                      static_cast<std::uint32_t>(packed::Unorm(z, 31.0f)));
}

Vec3f PackedUnorm565::UnpackVec3() const noexcept {
    return Vec3f{static_cast<float>(Field(11, 5)) * (1.0f / 31.0f), static_cast<float>(Field(5, 6)) * (1.0f / 63.0f),
                 static_cast<float>(Field(0, 5)) * (1.0f / 31.0f)};
}

Vec4f PackedUnorm565::UnpackVec4() const noexcept {
    const Vec3f r = UnpackVec3();
    // No bits are left for a fourth channel, so w reads as 1 whatever PackVec4 was given.
    return Vec4f{r.X, r.Y, r.Z, 1.0f};
}

void PackedUnorm565::PackVec4(const Vec4f& vector) noexcept {
    // Truncates where the constructor rounds, so 0.99 stores 30 in x; clamped, so that a channel
    // outside 0..1 saturates instead of wrapping into its neighbours.
    const auto truncated = [](float c, double steps) {
        // steps is a double, so the product is not rounded to float before the cut: for 0.5, x is
        // 15.5 and stores 15, y is 31.5 and stores 31.
        return static_cast<std::uint32_t>(
            TruncateTo<std::int32_t>(precision::Wide(packed::Clamp(c, 0.0f, 1.0f)) * steps));
    };
    packedValue_ = static_cast<std::uint16_t>((truncated(vector.X, 31.0) << 11) | (truncated(vector.Y, 63.0) << 5) |
                                              truncated(vector.Z, 31.0));
}

std::string PackedUnorm565::ToText() const { return UnpackVec3().ToString(); }

}  // namespace fw
