/*
 * Declares a 32-bit value that gives x, y and z ten bits each and leaves two for w, with Pack kept
 * static so that the constructors can compute the bits before the object exists.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x in bits 0-9, y in 10-19, z in 20-29 (1023 steps) and w in 30-31 (3 steps), unsigned normalised.
class PackedUnorm1010102 : public PackedValue<PackedUnorm1010102, std::uint32_t> {
public:
    PackedUnorm1010102() noexcept = default;
    PackedUnorm1010102(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    explicit PackedUnorm1010102(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    // The fields fill the word exactly, 10 + 10 + 10 + 2 = 32, so widening one means narrowing
    // another.
    static std::uint32_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint32_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedUnorm1010102) == sizeof(std::uint32_t));

}  // namespace fw
