/*
 * Stores four floats as whole numbers in the bytes of a 32-bit integer and reads them back
 * unscaled, so a fraction is lost on packing.
 */
#include "framework/resources/PackedUInt8x4.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedUInt8x4::Pack(float x, float y, float z, float w) noexcept {
    // Clamping comes before the integer cast, so 300 is stored as 255 and -5 as 0 instead of
    // spilling into other bytes. Pack(1, 2, 3, 4) gives 0x04030201.
    return static_cast<std::uint32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(x, 0.0f, 255.0f)))) |
        (static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(y, 0.0f, 255.0f))))
         << 8) |
        (static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(z, 0.0f, 255.0f))))
         << 16) |
        (static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(w, 0.0f, 255.0f))))
         << 24));
}

Vec4f PackedUInt8x4::UnpackVec4() const noexcept {
    return Vec4f{static_cast<float>(Field(0, 8)), static_cast<float>(Field(8, 8)), static_cast<float>(Field(16, 8)),
                 static_cast<float>(Field(24, 8))};
}

void PackedUInt8x4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedUInt8x4::ToText() const { return packed::HexText(packedValue_, 8); }

}  // namespace fw
