/*
 * Packs two floats as halves in one 32-bit word and unpacks them again; the text form shows the
 * unpacked values, not the bits.
 */
#include "framework/resources/PackedHalf2.h"

#include "framework/resources/HalfConversion.h"
#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedHalf2::Pack(float x, float y) noexcept {
    // Pack(1, -2) joins 0x3C00 and 0xC000 into 0xC0003C00. Widening y to unsigned first lets its
    // sign bit reach bit 31.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(HalfConversion::FromFloat(x)) |
                                      (static_cast<std::uint32_t>(HalfConversion::FromFloat(y)) << 16));
}

Vec2f PackedHalf2::UnpackVec2() const noexcept {
    return Vec2f{HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(0, 16))),
                 HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(16, 16)))};
}

Vec4f PackedHalf2::UnpackVec4() const noexcept {
    const Vec2f r = UnpackVec2();
    return Vec4f{r.X, r.Y, 0.0f, 1.0f};
}

// z and w are dropped and read back as 0 and 1.
void PackedHalf2::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X, vector.Y); }

std::string PackedHalf2::ToText() const { return UnpackVec2().ToString(); }

}  // namespace fw
