/*
 * Converts alpha between a float and one byte, where 255 stands for 1.0; the colour channels read
 * as 0 and are ignored when packing.
 */
#include "framework/resources/PackedAlphaUnorm8.h"

#include "framework/math/FloatText.h"
#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint8_t PackedAlphaUnorm8::Pack(float alpha) noexcept {
    // 0.5 x 255 is 127.5, which rounds to the even 128 and unpacks as about 0.502.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(packed::Unorm(alpha, 255.0f)));
}

float PackedAlphaUnorm8::UnpackAlpha() const noexcept { return static_cast<float>(Field(0, 8)) / 255.0f; }

Vec4f PackedAlphaUnorm8::UnpackVec4() const noexcept { return Vec4f{0.0f, 0.0f, 0.0f, UnpackAlpha()}; }

void PackedAlphaUnorm8::PackVec4(const Vec4f& vector) noexcept { packedValue_ = Pack(vector.W); }

std::string PackedAlphaUnorm8::ToText() const { return FloatText(UnpackAlpha()); }

}  // namespace fw
