/*
 * Checks a pair of 32-bit integers as a value type: arithmetic, equality, hashing, text and
 * conversion to floats. Addition, subtraction, multiplication and hashing wrap modulo 2^32,
 * whereas division reports a zero divisor or an unrepresentable quotient by throwing. Many cases
 * sit at the ends of the integer range, where signed overflow would otherwise be undefined
 * behaviour.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>

#include "framework/base/Errors.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace {

using fw::IntPoint2;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// The hash formula evaluated in 64 bits and reduced modulo 2^32, independent of the wrapping helpers.
std::int32_t ReferenceHash(std::int64_t x, std::int64_t y) {
    // The magnitude stays near 24 * 2^31, far below 2^63, so this signed sum cannot overflow for
    // 32-bit inputs.
    const std::int64_t wide = (17 * 23 + x) * 23 + y;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

TEST(IntPoint2, ConstructorsAndZero) {
    EXPECT_EQ(IntPoint2(3, -4).X, 3);
    EXPECT_EQ(IntPoint2(3, -4).Y, -4);
    EXPECT_EQ(IntPoint2(7), IntPoint2(7, 7));
    EXPECT_EQ(IntPoint2{}, IntPoint2::Zero);
    EXPECT_EQ(IntPoint2::Zero, IntPoint2(0, 0));
}

TEST(IntPoint2, ArithmeticWrapsAroundInsteadOfOverflowing) {
    EXPECT_EQ(IntPoint2(3, 4) + IntPoint2(-1, 10), IntPoint2(2, 14));
    EXPECT_EQ(IntPoint2(Max, Min) + IntPoint2(1, -1), IntPoint2(Min, Max));
    EXPECT_EQ(IntPoint2(Min, Max) - IntPoint2(1, -1), IntPoint2(Max, Min));
    EXPECT_EQ(IntPoint2(3, -4) * IntPoint2(5, 6), IntPoint2(15, -24));
    // 65536 * 65536 is 2^32, which wraps to 0, and Max * 2 is 2^32 - 2, which wraps to -2.
    EXPECT_EQ(IntPoint2(65536, Max) * IntPoint2(65536, 2), IntPoint2(0, -2));
    // Min * -1 is 2^31, which wraps back to Min; Min * Min is 2^62, whose low 32 bits are 0.
    EXPECT_EQ(IntPoint2(Min, Min) * IntPoint2(-1, Min), IntPoint2(Min, 0));
}

TEST(IntPoint2, DivisionTruncatesTowardZero) {
    // -7 / 2 is -3.5 and becomes -3; rounding down would give -4.
    EXPECT_EQ(IntPoint2(7, -7) / IntPoint2(2, 2), IntPoint2(3, -3));
    EXPECT_EQ(IntPoint2(-7, 7) / IntPoint2(2, -2), IntPoint2(-3, -3));
    EXPECT_EQ(IntPoint2(Min, Min) / IntPoint2(1, -2), IntPoint2(Min, 1073741824));
    // Min + 1 equals -Max, so dividing by -1 just fits. One step lower is the overflow case tested
    // below.
    EXPECT_EQ(IntPoint2(Max, Min + 1) / IntPoint2(-1, -1), IntPoint2(-Max, Max));
}

TEST(IntPoint2, DivisionChecksEachComponentXFirst) {
    EXPECT_THROW(IntPoint2(1, 1) / IntPoint2(0, 1), fw::DivisionByZeroError);
    EXPECT_THROW(IntPoint2(1, 1) / IntPoint2(1, 0), fw::DivisionByZeroError);
    // Min / -1 would be 2^31, one more than Max, and unlike multiplication it throws instead of
    // wrapping.
    EXPECT_THROW(IntPoint2(Min, 0) / IntPoint2(-1, 1), fw::ArithmeticOverflowError);
    EXPECT_THROW(IntPoint2(1, Min) / IntPoint2(1, -1), fw::ArithmeticOverflowError);
    // Both components are bad: the X fault is the one reported.
    EXPECT_THROW(IntPoint2(Min, 1) / IntPoint2(-1, 0), fw::ArithmeticOverflowError);
    // The two faults trade places here, so a fixed priority between the error types would fail one
    // of these two lines.
    EXPECT_THROW(IntPoint2(1, Min) / IntPoint2(0, -1), fw::DivisionByZeroError);
}

TEST(IntPoint2, DivisionFailureLeavesTheTargetUnchanged) {
    IntPoint2 target(5, 5);
    // X divides cleanly to 4 before Y throws, so the assignment is never reached and no
    // half-finished result shows.
    EXPECT_THROW(target = IntPoint2(8, 8) / IntPoint2(2, 0), fw::DivisionByZeroError);
    EXPECT_EQ(target, IntPoint2(5, 5));
}

TEST(IntPoint2, EqualityComparesBothFields) {
    EXPECT_TRUE(IntPoint2(1, 2) == IntPoint2(1, 2));
    EXPECT_FALSE(IntPoint2(1, 2) == IntPoint2(2, 1));
    EXPECT_TRUE(IntPoint2(1, 2) != IntPoint2(1, 3));
    EXPECT_FALSE(IntPoint2(1, 2) != IntPoint2(1, 2));
    EXPECT_TRUE(IntPoint2(1, 2).Equals(IntPoint2(1, 2)));
    EXPECT_FALSE(IntPoint2(1, 2).Equals(IntPoint2(0, 2)));
}

TEST(IntPoint2, EqualsObjectNeedsAnIntPoint2) {
    const IntPoint2 point(1, 2);
    EXPECT_TRUE(point.EqualsObject(std::any(IntPoint2(1, 2))));
    EXPECT_FALSE(point.EqualsObject(std::any(IntPoint2(1, 3))));
    // The rectangle starts with the same X and Y, and on a little-endian machine the 64-bit
    // integer below has the same bytes as the point. Only the held type may decide.
    EXPECT_FALSE(point.EqualsObject(std::any(fw::IntRect(1, 2, 0, 0))));
    EXPECT_FALSE(point.EqualsObject(std::any(std::int64_t{0x0000000200000001})));
    EXPECT_FALSE(point.EqualsObject(std::any()));
}

TEST(IntPoint2, HashFollowsTheChainedFormulaWithWrapAround) {
    // (17 * 23 + 0) * 23 + 0 is 8993. Raising X by one adds 23, giving 9016, and lowering Y by one
    // gives 8992.
    EXPECT_EQ(IntPoint2(0, 0).GetHashCode(), 8993);
    EXPECT_EQ(IntPoint2(1, 0).GetHashCode(), 9016);
    EXPECT_EQ(IntPoint2(0, -1).GetHashCode(), 8992);
    const IntPoint2 cases[] = {{Max, Max}, {Min, Min}, {Max, Min}, {-123456789, 987654321}};
    for (const IntPoint2& point : cases) {
        // Near the limits the expected value comes from the 64-bit reference, so both computations
        // must wrap to the same 32 bits.
        EXPECT_EQ(point.GetHashCode(), ReferenceHash(point.X, point.Y)) << point.ToString();
    }
}

TEST(IntPoint2, TextForms) {
    EXPECT_EQ(IntPoint2(12, -3).ToString(), "{X:12 Y:-3}");
    EXPECT_EQ(IntPoint2(Min, Max).ToString(), "{X:-2147483648 Y:2147483647}");
    EXPECT_EQ(IntPoint2(12, -3).DebugText(), "12 -3");
}

TEST(IntPoint2, ToVec2fRoundsToTheNearestFloat) {
    const fw::Vec2f small = IntPoint2(-3, 40).ToVec2f();
    EXPECT_EQ(small.X, -3.0f);
    EXPECT_EQ(small.Y, 40.0f);
    // 2^24 + 1 and 2^24 + 3 have no float; ties go to the even neighbour.
    const fw::Vec2f large = IntPoint2(16777217, 16777219).ToVec2f();
    EXPECT_EQ(large.X, 16777216.0f);
    EXPECT_EQ(large.Y, 16777220.0f);
    // Floats just below 2^31 are 128 apart, so Max rounds up to 2^31, a value that no longer fits
    // a 32-bit integer.
    EXPECT_EQ(IntPoint2(Max, Min).ToVec2f().X, 2147483648.0f);
}

TEST(IntPoint2, DeconstructWritesBothFields) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    IntPoint2(-8, 9).Deconstruct(x, y);
    EXPECT_EQ(x, -8);
    EXPECT_EQ(y, 9);
}

}  // namespace
