/*
 * Keeps one float as a 16-bit half, leaving rounding and special values to HalfConversion.
 * Precision is lost: 0.1 packs as 0x2E66 and comes back as 0.0999755859375.
 */
#include "framework/resources/PackedHalf1.h"

#include "framework/math/FloatText.h"
#include "framework/resources/HalfConversion.h"
#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint16_t PackedHalf1::Pack(float value) noexcept {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(HalfConversion::FromFloat(value)));
}

float PackedHalf1::UnpackFloat() const noexcept {
    return HalfConversion::ToFloat(static_cast<std::uint16_t>(Field(0, 16)));
}

// Absent channels read as y = 0, z = 0 and w = 1.
Vec4f PackedHalf1::UnpackVec4() const noexcept { return Vec4f{UnpackFloat(), 0.0f, 0.0f, 1.0f}; }

void PackedHalf1::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.X); }

std::string PackedHalf1::ToText() const { return FloatText(UnpackFloat()); }

}  // namespace fw
