/*
 * Rounds two floats to signed 16-bit integers in one word and sign-extends them on the way out.
 */
#include "framework/resources/PackedSInt16x2.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedSInt16x2::Pack(float x, float y) noexcept {
    // Pack(-1, 2) gives 0x0002FFFF: SInt16 masks x to 16 bits, so its sign does not spill into y.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::SInt16(x)) |
                                      (static_cast<std::uint32_t>(packed::SInt16(y)) << 16));
}

Vec2f PackedSInt16x2::UnpackVec2() const noexcept {
    return Vec2f{packed::SignExtend16(Field(0, 16)), packed::SignExtend16(Field(16, 16))};
}

Vec4f PackedSInt16x2::UnpackVec4() const noexcept {
    const Vec2f r = UnpackVec2();
    return Vec4f{r.X, r.Y, 0.0f, 1.0f};
}

void PackedSInt16x2::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X, vector.Y); }

// Eight digits, with y's four first.
std::string PackedSInt16x2::ToText() const { return packed::HexText(packedValue_, 8); }

}  // namespace fw
