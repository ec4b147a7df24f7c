#pragma once

#include <cstdint>
#include <string>

namespace fw {

// A 128-bit decimal number: a 96-bit unsigned magnitude (low, middle and high words), a scale of
// 0 to 28 decimal places and a sign. Only values that satisfy those limits can be built.
class Decimal128 {
public:
    static constexpr std::uint32_t MaxScale = 28;

    constexpr Decimal128() noexcept = default;
    // Builds the value magnitude / 10^scale, negative when negative is set. A scale above 28
    // raises ArgumentOutOfRangeError.
    Decimal128(std::uint32_t low, std::uint32_t middle, std::uint32_t high, bool negative, std::uint32_t scale);
    // From the four stored words: the flags word keeps the scale in bits 16-23 and the sign in bit
    // 31; any other bit, or a scale above 28, raises ArgumentError.
    static Decimal128 FromBits(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags);

    std::uint32_t Low() const noexcept { return low_; }
    std::uint32_t Middle() const noexcept { return middle_; }
    std::uint32_t High() const noexcept { return high_; }
    std::uint32_t Flags() const noexcept { return flags_; }
    std::uint32_t Scale() const noexcept { return (flags_ >> 16) & 0xFFu; }
    bool IsNegative() const noexcept { return (flags_ & 0x80000000u) != 0; }
    bool IsZero() const noexcept { return low_ == 0 && middle_ == 0 && high_ == 0; }

    // The value as a double: exact for magnitudes below 2^53 and scales whose power of ten is
    // exact (up to 22), otherwise within a few units in the last place.
    double ToDouble() const noexcept;
    // Plain decimal text with exactly Scale() fractional digits: "1.5", "-0.010".
    std::string ToString() const;

    // Equal in value: 1.5 and 1.50 are equal, and so are 0 and -0.
    friend bool operator==(const Decimal128& a, const Decimal128& b) noexcept;

private:
    std::uint32_t low_ = 0;
    std::uint32_t middle_ = 0;
    std::uint32_t high_ = 0;
    std::uint32_t flags_ = 0;
};

}  // namespace fw
