/*
 * Declares three unsigned fractions in 16 bits, where y gets the sixth bit and so is stored about
 * twice as finely as x and z.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x in bits 11-15, y in 5-10, z in 0-4, unsigned normalised (31, 63, 31 steps).
class PackedUnorm565 : public PackedValue<PackedUnorm565, std::uint16_t> {
public:
    PackedUnorm565() noexcept = default;
    PackedUnorm565(float x, float y, float z) noexcept : PackedValue(Pack(x, y, z)) {}
    explicit PackedUnorm565(const Vec3f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint16_t Pack(float x, float y, float z) noexcept;
    // Takes a Vec3f only; a Vec4f goes through PackVec4, which converts by a different rule from
    // this one.
    static std::uint16_t Pack(const Vec3f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z); }

    Vec3f UnpackVec3() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUnorm565) == sizeof(std::uint16_t));

}  // namespace fw
