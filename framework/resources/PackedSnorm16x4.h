/*
 * Declares a four-channel signed vector held in one 64-bit integer; both value constructors run
 * the static Pack first and hand its bits to the base.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// x, y, z, w as signed 16-bit values from bit 0 upward, normalised to 32767 steps.
class PackedSnorm16x4 : public PackedValue<PackedSnorm16x4, std::uint64_t> {
public:
    PackedSnorm16x4() noexcept = default;
    PackedSnorm16x4(float x, float y, float z, float w) noexcept : PackedValue(Pack(x, y, z, w)) {}
    explicit PackedSnorm16x4(const Vec4f& vector) noexcept : PackedValue(Pack(vector)) {}

    static std::uint64_t Pack(float x, float y, float z, float w) noexcept;
    static std::uint64_t Pack(const Vec4f& vector) noexcept { return Pack(vector.X, vector.Y, vector.Z, vector.W); }

    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

// Holds only while neither this class nor its base gains another field or a virtual function, so
// an array is a tight run of 8-byte elements.
static_assert(sizeof(PackedSnorm16x4) == sizeof(std::uint64_t));

}  // namespace fw
