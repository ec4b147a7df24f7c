/*
 * Declares four unsigned byte channels in one 32-bit integer, taking and returning floats that
 * hold the plain channel numbers, so full scale is 255.0 and not 1.0.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x, y, z, w as bytes from bit 0 upward, unsigned integers 0-255 (not normalised).
class PackedUInt8x4 : public PackedValue<PackedUInt8x4, std::uint32_t> {
public:
    // Starts with all bits zero through the base's initialiser, which unpacks to 0 in all four
    // channels, w included.
    PackedUInt8x4() noexcept = default;
    PackedUInt8x4(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    explicit PackedUInt8x4(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint32_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint32_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUInt8x4) == sizeof(std::uint32_t));

}  // namespace fw
