/*
 * Declares a pair of unsigned 16-bit fractions in one 32-bit integer, with Vec2f as its natural
 * form and Vec4f access that stores only x and y.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec2f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x and y as unsigned 16-bit values, normalised to 65535 steps.
class PackedUnorm16x2 : public PackedValue<PackedUnorm16x2, std::uint32_t> {
public:
    PackedUnorm16x2() noexcept = default;
    PackedUnorm16x2(float x, float y) noexcept : PackedValue(Pack(x, y)) {}
    // Explicit, so a Vec2f is not quantised by a silent conversion; the calling code has to name
    // the packed type.
    explicit PackedUnorm16x2(const Vec2f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint32_t Pack(float x, float y) noexcept;
    static std::uint32_t Pack(const Vec2f& vector) noexcept { return Pack(vector.X, vector.Y); }

    Vec2f UnpackVec2() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUnorm16x2) == sizeof(std::uint32_t));

}  // namespace fw
