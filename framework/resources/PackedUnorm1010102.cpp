/*
 * Packs three 10-bit channels and a 2-bit w into 32 bits and divides each field by its own maximum
 * to unpack it; the text form shows the unpacked channels, not the bits.
 */
#include "framework/resources/PackedUnorm1010102.h"

#include "framework/resources/PackedChannels.h"

namespace fw {

std::uint32_t PackedUnorm1010102::Pack(float x, float y, float z, float w) noexcept {
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(packed::Unorm(x, 1023.0f)) |
                                      (static_cast<std::uint32_t>(packed::Unorm(y, 1023.0f)) << 10) |
                                      (static_cast<std::uint32_t>(packed::Unorm(z, 1023.0f)) << 20) |
                                      (static_cast<std::uint32_t>(packed::Unorm(w, 3.0f)) << 30));
}

// w has only four levels, 0, 1/3, 2/3 and 1, so a stored field of 2 comes back as about 0.667.
Vec4f PackedUnorm1010102::UnpackVec4() const noexcept {
    return Vec4f{static_cast<float>(Field(0, 10)) / 1023.0f, static_cast<float>(Field(10, 10)) / 1023.0f,
                 static_cast<float>(Field(20, 10)) / 1023.0f, static_cast<float>(Field(30, 2)) / 3.0f};
}

void PackedUnorm1010102::PackVec4(const Vec4f& vector) noexcept {
    packedValue_ = Pack(vector.X, vector.Y, vector.Z, vector.W);
}

std::string PackedUnorm1010102::ToText() const { return UnpackVec4().ToString(); }

}  // namespace fw
