/*
 * Declares a one-byte alpha value whose constructor and PackVec4 share the static Pack, so both
 * round alike.
 */
#pragma once

#include <cstdint>
#include <string>

#include "framework/math/Vec4f.h"
#include "framework/resources/PackedValue.h"

namespace fw {

// Alpha alone in 8 bits, unsigned normalised.
class PackedAlphaUnorm8 : public PackedValue<PackedAlphaUnorm8, std::uint8_t> {
public:
    PackedAlphaUnorm8() noexcept = default;
    // Not explicit, so a plain float converts to the packed form.
    PackedAlphaUnorm8(float alpha) noexcept : PackedValue(Pack(alpha)) {}

    static std::uint8_t Pack(float alpha) noexcept;

    float UnpackAlpha() const noexcept;
    Vec4f UnpackVec4() const noexcept;
    void PackVec4(const Vec4f& vector) noexcept;

    std::string ToText() const;
};

// Stops the build if the base ever adds size to the single byte.
static_assert(sizeof(PackedAlphaUnorm8) == sizeof(std::uint8_t));

}  // namespace fw
