/*
 * Declares two signed 16-bit integers in one 32-bit word. Fractions are rounded and values out of
 * range clamped: 2.5 is kept as 2 and 40000 as 32767.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec2f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x and y as signed 16-bit integers (not normalised).
class PackedSInt16x2 : public PackedValue<PackedSInt16x2, std::uint32_t> {
public:
    PackedSInt16x2() noexcept = default;
    PackedSInt16x2(float x, float y) noexcept : PackedValue(Pack(x, y)) {}
    // Explicit, since fractions and range are lost.
    explicit PackedSInt16x2(const Vec2f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint32_t Pack(float x, float y) noexcept;
    static std::uint32_t Pack(const Vec2f& vector) noexcept { return Pack(vector.X, vector.Y); }

    Vec2f UnpackVec2() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

// Guards the four-byte size against additions to the base.
static_assert(sizeof(PackedSInt16x2) == sizeof(std::uint32_t));

}  // namespace fw
