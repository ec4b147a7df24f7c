/*
 * Packs three 5-bit channels and a single-bit w into 16 bits, and unpacks by dividing the 5-bit
 * fields by 31.
 */
#include "framework/resources/PackedUnorm5551.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint16_t PackedUnorm5551::Pack(float x, float y, float z, float w) noexcept {
    // Pack(1, 0, 0, 1) puts 31 at bit 10 and 1 at bit 15: 0x7C00 | 0x8000 = 0xFC00.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(packed::Unorm(x, 31.0f)) << 10) |
                                      (static_cast<std::uint32_t>(packed::Unorm(y, 31.0f)) << 5) |
                                      static_cast<std::uint32_t>(packed::Unorm(z, 31.0f)) |
                                      (static_cast<std::uint32_t>(packed::Unorm(w, 1.0f)) << 15));
}

Vec4f PackedUnorm5551::UnpackVec4() const noexcept {
    // w needs no division, since its field is already 0 or 1.
    return Vec4f{static_cast<float>(Field(10, 5)) / 31.0f, static_cast<float>(Field(5, 5)) / 31.0f,
                 static_cast<float>(Field(0, 5)) / 31.0f, static_cast<float>(Field(15, 1))};
}

void PackedUnorm5551::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedUnorm5551::ToText() const { return UnpackVec4().ToString(); }

}  // namespace fw
