/*
 * Scales two floats to 16-bit fractions of 65535, x in the low half and y in the high half, and
 * divides by the same number to read them back.
 */
#include "framework/resources/PackedUnorm16x2.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedUnorm16x2::Pack(float x, float y) noexcept {
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::Unorm(x, 65535.0f)) |
                                      (static_cast<std::uint32_t>(packed::Unorm(y, 65535.0f)) << 16));
}

Vec2f PackedUnorm16x2::UnpackVec2() const noexcept {
    return Vec2f{static_cast<float>(Field(0, 16)) / 65535.0f, static_cast<float>(Field(16, 16)) / 65535.0f};
}

Vec4f PackedUnorm16x2::UnpackVec4() const noexcept {
    const Vec2f r = UnpackVec2();
    // Fills the two channels that have no storage, so z and w given to PackVec4 do not survive a
    // round trip.
    return Vec4f{r.X, r.Y, 0.0f, 1.0f};
}

void PackedUnorm16x2::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X, vector.Y); }

std::string PackedUnorm16x2::ToText() const { return UnpackVec2().ToString(); }

}  // namespace fw
