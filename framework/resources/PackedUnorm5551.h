#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// w in bit 15, x in bits 10-14, y in 5-9, z in 0-4, unsigned normalised (31 steps, w one bit).
class PackedUnorm5551 : public PackedValue<PackedUnorm5551, std::uint16_t> {
public:
    PackedUnorm5551() noexcept = default;
    PackedUnorm5551(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    explicit PackedUnorm5551(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint16_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint16_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUnorm5551) == sizeof(std::uint16_t));

}  // namespace fw
