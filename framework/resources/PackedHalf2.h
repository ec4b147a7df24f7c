/*
 * Declares a pair of half floats in one 32-bit word, with both Pack overloads and both
 * constructors ending in the same two-float packing.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec2f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// Two half floats, x in the low 16 bits.
class PackedHalf2 : public PackedValue<PackedHalf2, std::uint32_t> {
public:
    PackedHalf2() noexcept = default;
    PackedHalf2(float x, float y) noexcept : PackedValue(Pack(x, y)) {}
    // Explicit, because turning a Vec2f into halves can lose precision.
    explicit PackedHalf2(const Vec2f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint32_t Pack(float x, float y) noexcept;
    static std::uint32_t Pack(const Vec2f& vector) noexcept { return Pack(vector.X, vector.Y); }

    Vec2f UnpackVec2() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

// The word must stay exactly four bytes, with nothing added by the base.
static_assert(sizeof(PackedHalf2) == sizeof(std::uint32_t));

}  // namespace fw
