/*
 * Declares a two-channel signed value in 16 bits that can also be read and written as a Vec4f,
 * although only x and y are stored.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec2f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x and y as signed bytes, normalised to 127 steps.
class PackedSnorm8x2 : public PackedValue<PackedSnorm8x2, std::uint16_t> {
public:
    PackedSnorm8x2() noexcept = default;
    PackedSnorm8x2(float x, float y) noexcept : PackedValue(Pack(x, y)) {}
    explicit PackedSnorm8x2(const Vec2f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint16_t Pack(float x, float y) noexcept;
    static std::uint16_t Pack(const Vec2f& vector) noexcept { return Pack(vector.X, vector.Y); }

    Vec2f UnpackVec2() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    // z and w are ignored, and UnpackVec4 returns 0 and 1 for them whatever was passed in here.
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedSnorm8x2) == sizeof(std::uint16_t));

}  // namespace fw
