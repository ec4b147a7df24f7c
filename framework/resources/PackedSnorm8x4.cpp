/*
 * Packs four floats into the signed bytes of one 32-bit integer, x lowest and w highest, and turns
 * them back by sign-extending each byte.
 */
#include "framework/resources/PackedSnorm8x4.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedSnorm8x4::Pack(float x, float y, float z, float w) noexcept {
    // Each channel must arrive as bare eight bits: a sign-extended negative would set the bits of
    // the channels above it when ORed in.
    return static_cast<std::uint32_t>(
        static_cast<std::uint32_t>(packed::Snorm8(x)) | (static_cast<std::uint32_t>(packed::Snorm8(y)) << 8) |
        (static_cast<std::uint32_t>(packed::Snorm8(z)) << 16) | (static_cast<std::uint32_t>(packed::Snorm8(w)) << 24));
}

Vec4f PackedSnorm8x4::UnpackVec4() const noexcept {
    return Vec4f{packed::SignExtend8(Field(0, 8)) / 127.0f, packed::SignExtend8(Field(8, 8)) / 127.0f,
                 packed::SignExtend8(Field(16, 8)) / 127.0f, packed::SignExtend8(Field(24, 8)) / 127.0f};
}

void PackedSnorm8x4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedSnorm8x4::ToText() const { return packed::HexText(packedValue_, 8); }

}  // namespace fw
