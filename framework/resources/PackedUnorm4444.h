/*
 * Declares four 4-bit channels in a 16-bit integer; arguments come in x, y, z, w order although z
 * occupies the lowest bits.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// w in bits 12-15, x in 8-11, y in 4-7, z in 0-3, unsigned normalised (15 steps).
class PackedUnorm4444 : public PackedValue<PackedUnorm4444, std::uint16_t> {
public:
    PackedUnorm4444() noexcept = default;
    PackedUnorm4444(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    explicit PackedUnorm4444(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    // A channel has 16 levels, 1/15 apart, so an unpacked value is generally near the input rather
    // than equal to it.
    static std::uint16_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint16_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUnorm4444) == sizeof(std::uint16_t));

}  // namespace fw
