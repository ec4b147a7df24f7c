/*
 * Packs four floats into 16-bit fractions of one 64-bit integer, x lowest, and divides each field
 * by 65535 to unpack it.
 */
#include "framework/resources/PackedUnorm16x4.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint64_t PackedUnorm16x4::Pack(float x, float y, float z, float w) noexcept {
    // Each float is scaled first and clamped after, so 1.5 becomes 98302.5 and is cut to 65535.
    // The rounded channel is widened to 64 bits before its shift, because shifting a 32-bit value
    // by 32 or 48 is undefined and could not place z and w.
    return static_cast<std::uint64_t>(
        static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(x * 65535.0f, 0.0f, 65535.0f)))) |
        (static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(y * 65535.0f, 0.0f, 65535.0f))))
         << 16) |
        (static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(z * 65535.0f, 0.0f, 65535.0f))))
         << 32) |
        (static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(packed::RoundProduct(packed::Clamp(w * 65535.0f, 0.0f, 65535.0f))))
         << 48));
}

Vec4f PackedUnorm16x4::UnpackVec4() const noexcept {
    return Vec4f{static_cast<float>(Field(0, 16)) / 65535.0f, static_cast<float>(Field(16, 16)) / 65535.0f,
                 static_cast<float>(Field(32, 16)) / 65535.0f, static_cast<float>(Field(48, 16)) / 65535.0f};
}

void PackedUnorm16x4::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedUnorm16x4::ToText() const { return UnpackVec4().ToString(); }

}  // namespace fw
