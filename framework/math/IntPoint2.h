#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace fw {

struct Vec2f;

// A point, offset or size in whole units. All arithmetic except division wraps around in 32 bits.
struct IntPoint2 {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    static const IntPoint2 Zero;

    constexpr IntPoint2() noexcept = default;
    constexpr IntPoint2(std::int32_t x, std::int32_t y) noexcept : X(x), Y(y) {}
    constexpr explicit IntPoint2(std::int32_t value) noexcept : X(value), Y(value) {}

    friend IntPoint2 operator+(IntPoint2 a, IntPoint2 b) noexcept;
    friend IntPoint2 operator-(IntPoint2 a, IntPoint2 b) noexcept;
    friend IntPoint2 operator*(IntPoint2 a, IntPoint2 b) noexcept;
    // Component-wise division truncating toward zero. X is checked and divided before Y; a zero
    // divisor raises DivisionByZeroError and INT_MIN / -1 raises ArithmeticOverflowError.
    friend IntPoint2 operator/(IntPoint2 a, IntPoint2 b);

    friend constexpr bool operator==(IntPoint2 a, IntPoint2 b) noexcept { return a.X == b.X && a.Y == b.Y; }
    friend constexpr bool operator!=(IntPoint2 a, IntPoint2 b) noexcept { return !(a == b); }

    bool Equals(IntPoint2 other) const noexcept { return *this == other; }
    // True only when the value holds an IntPoint2 with the same fields.
    bool EqualsObject(const std::any& value) const noexcept;
    std::int32_t GetHashCode() const noexcept;

    std::string ToString() const;
    std::string DebugText() const;

    Vec2f ToVec2f() const noexcept;
    void Deconstruct(std::int32_t& x, std::int32_t& y) const noexcept;
};

inline constexpr IntPoint2 IntPoint2::Zero{};

}  // namespace fw
