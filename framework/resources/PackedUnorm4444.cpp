/*
 * Packs four channels into 4-bit fields of a 16-bit integer in the order w, x, y, z from the top,
 * and unpacks them from the same positions.
 */
#include "framework/resources/PackedUnorm4444.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint16_t PackedUnorm4444::Pack(float x, float y, float z, float w) noexcept {
    // Full x and w with zero y and z give 0x0F00 | 0xF000 = 0xFF00.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(packed::Unorm(x, 15.0f)) << 8) |
                                      (static_cast<std::uint32_t>(packed::Unorm(y, 15.0f)) << 4) |
                                      static_cast<std::uint32_t>(packed::Unorm(z, 15.0f)) |
                                      (static_cast<std::uint32_t>(packed::Unorm(w, 15.0f)) << 12));
}

Vec4f PackedUnorm4444::UnpackVec4() const noexcept {
    // Multiplies by the reciprocal, which can differ from a division by 15 in the last bit, so
    // swapping one for the other may change exact results.
    return Vec4f{static_cast<float>(Field(8, 4)) * (1.0f / 15.0f), static_cast<float>(Field(4, 4)) * (1.0f / 15.0f),
                 static_cast<float>(Field(0, 4)) * (1.0f / 15.0f), static_cast<float>(Field(12, 4)) * (1.0f / 15.0f)};
}

void PackedUnorm4444::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedUnorm4444::ToText() const { return UnpackVec4().ToString(); }

}  // namespace fw
