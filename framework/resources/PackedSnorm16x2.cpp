/*
 * Maps two floats in -1 to 1 onto signed 16-bit steps of 1/32767 and back.
 */
#include "framework/resources/PackedSnorm16x2.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedSnorm16x2::Pack(float x, float y) noexcept {
    // Pack(1, -1) gives 0x80017FFF, as -1 becomes -32767.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::Snorm16(x)) |
                                      (static_cast<std::uint32_t>(packed::Snorm16(y)) << 16));
}

Vec2f PackedSnorm16x2::UnpackVec2() const noexcept {
    // Pack does not produce 0x8000; raw bits holding it unpack to slightly below -1.
    return Vec2f{packed::SignExtend16(Field(0, 16)) / 32767.0f, packed::SignExtend16(Field(16, 16)) / 32767.0f};
}

Vec4f PackedSnorm16x2::UnpackVec4() const noexcept {
    const Vec2f r = UnpackVec2();
    return Vec4f{r.X, r.Y, 0.0f, 1.0f};
}

void PackedSnorm16x2::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X, vector.Y); }

std::string PackedSnorm16x2::ToText() const { return packed::HexText(packedValue_, 8); }

}  // namespace fw
