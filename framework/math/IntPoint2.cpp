/*
 * Implements componentwise arithmetic, equality, hashing and text for a pair of 32-bit integers.
 * Sums, differences, products and the hash wrap on overflow through the shared helpers, whereas
 * division goes through CheckedDivide and can throw.
 */
#include "framework/math/IntPoint2.h"

#include <limits>

#include "framework/base/Errors.h"
#include "framework/math/Int32Wrap.h"
#include "framework/math/IntTextLiterals.h"
#include "framework/math/Vec2f.h"

namespace fw {

namespace {

// Checked before dividing: both cases are undefined for the hardware division, not just wrong.
std::int32_t CheckedDivide(std::int32_t dividend, std::int32_t divisor) {
    if (divisor == 0) {
        throw DivisionByZeroError("integer point division by zero");
    }
    // The quotient would be 2147483648, one more than the largest value.
    if (dividend == std::numeric_limits<std::int32_t>::min() && divisor == -1) {
        throw ArithmeticOverflowError("integer point division overflows");
    }
    // Truncates toward zero, so -7 / 2 is -3.
    return dividend / divisor;
}

}  // namespace

IntPoint2 operator+(IntPoint2 a, IntPoint2 b) noexcept {
    return {WrapAdd(a.X, b.X), WrapAdd(a.Y, b.Y)};
}

IntPoint2 operator-(IntPoint2 a, IntPoint2 b) noexcept {
    return {WrapSubtract(a.X, b.X), WrapSubtract(a.Y, b.Y)};
}

IntPoint2 operator*(IntPoint2 a, IntPoint2 b) noexcept {
    return {WrapMultiply(a.X, b.X), WrapMultiply(a.Y, b.Y)};
}

IntPoint2 operator/(IntPoint2 a, IntPoint2 b) {
    // X is checked first, so its error is the one raised when both components fail.
    const std::int32_t x = CheckedDivide(a.X, b.X);
    const std::int32_t y = CheckedDivide(a.Y, b.Y);
    return {x, y};
}

bool IntPoint2::EqualsObject(const std::any& value) const noexcept {
    const auto* other = std::any_cast<IntPoint2>(&value);
    return other != nullptr && *this == *other;
}

std::int32_t IntPoint2::GetHashCode() const noexcept {
    // Order matters: (1, 2) gives (391 + 1) * 23 + 2 = 9018, while (2, 1) gives 9040.
    return WrapAdd(WrapMultiply(WrapAdd(17 * 23, X), 23), Y);
}

std::string IntPoint2::ToString() const {
    std::string text(int_text::Opening);
    text += std::to_string(X);
    text += int_text::Separator;
    text += std::to_string(Y);
    text += int_text::Closing;
    return text;
}

std::string IntPoint2::DebugText() const {
    std::string text = std::to_string(X);
    text += int_text::DebugSeparator;
    text += std::to_string(Y);
    return text;
}

Vec2f IntPoint2::ToVec2f() const noexcept {
    Vec2f result;
    // Magnitudes above 2^24 may be rounded: 16777217 becomes 16777216.
    result.X = static_cast<float>(X);
    result.Y = static_cast<float>(Y);
    return result;
}

void IntPoint2::Deconstruct(std::int32_t& x, std::int32_t& y) const noexcept {
    x = X;
    y = Y;
}

}  // namespace fw
