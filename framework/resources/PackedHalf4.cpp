/*
 * Packs four floats as halves in one 64-bit word, 16 bits per channel, and unpacks them in the
 * same order.
 */
#include "framework/resources/PackedHalf4.h"

#include "framework/resources/HalfConversion.h"
#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint64_t PackedHalf4::Pack(float x, float y, float z, float w) noexcept {
    // Each half is widened to 64 bits before its shift, since shifting a 32-bit value by 32 or 48
    // is undefined. Pack(1, 0, 0, 1) gives 0x3C00000000003C00.
    return static_cast<std::uint64_t>(static_cast<std::uint64_t>(HalfConversion::FromFloat(x)) |
                                      (static_cast<std::uint64_t>(HalfConversion::FromFloat(y)) << 16) |
                                      (static_cast<std::uint64_t>(HalfConversion::FromFloat(z)) << 32) |
                                      (static_cast<std::uint64_t>(HalfConversion::FromFloat(w)) << 48));
}

Vec4f PackedHalf4::UnpackVec4() const noexcept {
    return Vec4f{HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(0, 16))),
                 HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(16, 16))),
                 HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(32, 16))),
                 HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(48, 16)))};
}

void PackedHalf4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

// Shows the values after rounding to half precision, not the floats first given.
std::string PackedHalf4::ToText() const { return UnpackVec4().ToString(); }

}  // namespace fw
