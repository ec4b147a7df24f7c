/*
 * Declares four half floats in one 64-bit word; the vector forms hand their channels to the
 * four-float Pack, so there is one layout to maintain.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// Four half floats, x in the low 16 bits.
class PackedHalf4 : public PackedValue<PackedHalf4, std::uint64_t> {
public:
    PackedHalf4() noexcept = default;
    PackedHalf4(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    // Explicit, as the conversion may round each channel.
    explicit PackedHalf4(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint64_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint64_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

// Keeps the type at eight bytes, the size of its packed word.
static_assert(sizeof(PackedHalf4) == sizeof(std::uint64_t));

}  // namespace fw
