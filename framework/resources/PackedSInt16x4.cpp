/*
 * Rounds four floats to signed 16-bit integers in one 64-bit word and sign-extends each when
 * unpacking.
 */
#include "framework/resources/PackedSInt16x4.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint64_t PackedSInt16x4::Pack(float x, float y, float z, float w) noexcept {
    // Pack(1, -1, 2, -2) gives 0xFFFE0002FFFF0001. The 64-bit casts come before the shifts so that
    // z and w reach the upper half.
    return static_cast<std::uint64_t>(
        static_cast<std::uint64_t>(packed::SInt16(x)) | (static_cast<std::uint64_t>(packed::SInt16(y)) << 16) |
        (static_cast<std::uint64_t>(packed::SInt16(z)) << 32) | (static_cast<std::uint64_t>(packed::SInt16(w)) << 48));
}

Vec4f PackedSInt16x4::UnpackVec4() const noexcept {
    return Vec4f{packed::SignExtend16(Field(0, 16)), packed::SignExtend16(Field(16, 16)),
                 packed::SignExtend16(Field(32, 16)), packed::SignExtend16(Field(48, 16))};
}

void PackedSInt16x4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

// Sixteen digits, w first and x last.
std::string PackedSInt16x4::ToText() const { return packed::HexText(packedValue_, 16); }

}  // namespace fw
