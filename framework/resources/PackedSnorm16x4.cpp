/*
 * Maps four floats in -1 to 1 onto signed 16-bit fields of one 64-bit word, x lowest, and divides
 * by 32767 to restore them.
 */
#include "framework/resources/PackedSnorm16x4.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint64_t PackedSnorm16x4::Pack(float x, float y, float z, float w) noexcept {
    // Pack(0, 0.5, 1, -1) gives 0x80017FFF40000000: 0.5 x 32767 is 16383.5, which rounds to the
    // even 16384, or 0x4000.
    return static_cast<std::uint64_t>(static_cast<std::uint64_t>(packed::Snorm16(x)) |
                                      (static_cast<std::uint64_t>(packed::Snorm16(y)) << 16) |
                                      (static_cast<std::uint64_t>(packed::Snorm16(z)) << 32) |
                                      (static_cast<std::uint64_t>(packed::Snorm16(w)) << 48));
}

Vec4f PackedSnorm16x4::UnpackVec4() const noexcept {
    // Sign extension must precede the division, or 0x8001 would read as about 1 instead of -1.
    return Vec4f{packed::SignExtend16(Field(0, 16)) / 32767.0f, packed::SignExtend16(Field(16, 16)) / 32767.0f,
                 packed::SignExtend16(Field(32, 16)) / 32767.0f, packed::SignExtend16(Field(48, 16)) / 32767.0f};
}

void PackedSnorm16x4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedSnorm16x4::ToText() const { return packed::HexText(packedValue_, 16); }

}  // namespace fw
