/*
 * Converts two floats to a pair of signed bytes and back, with x in the low byte and y in the high
 * one.
 */
#include "framework/resources/PackedSnorm8x2.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint16_t PackedSnorm8x2::Pack(float x, float y) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(packed::Snorm8(x)) |
                                      (static_cast<std::uint32_t>(packed::Snorm8(y)) << 8));
}

// Field yields an unsigned byte, so the sign is restored before dividing: 0x81 reads as 129,
// becomes -127 and gives -1.0.
Vec2f PackedSnorm8x2::UnpackVec2() const noexcept {
    return Vec2f{packed::SignExtend8(Field(0, 8)) / 127.0f, packed::SignExtend8(Field(8, 8)) / 127.0f};
}

Vec4f PackedSnorm8x2::UnpackVec4() const noexcept {
    const Vec2f r = UnpackVec2();
    return Vec4f{r.X, r.Y, 0.0f, 1.0f};
}

void PackedSnorm8x2::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X, vector.Y); }

std::string PackedSnorm8x2::ToText() const { return packed::HexText(packedValue_, 4); }

}  // namespace fw
