/*
 * Declares a two-byte half float value; the constructor packs at once, so only the rounded value
 * is kept.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// One half float.
class PackedHalf1 : public PackedValue<PackedHalf1, std::uint16_t> {
public:
    PackedHalf1() noexcept = default;
    // Implicit on purpose of use as a float: assignment from a float packs it.
    PackedHalf1(float value) noexcept : PackedValue(Pack(value)) {}

    static std::uint16_t Pack(float value) noexcept;

    float UnpackFloat() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

static_assert(sizeof(PackedHalf1) == sizeof(std::uint16_t));

}  // namespace fw
