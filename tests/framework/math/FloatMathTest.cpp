/*
 * Pins the float math wrappers to exact results, comparing raw bit patterns where a last-bit
 * difference or the sign of zero matters and plain values elsewhere.
 */
#include "framework/math/FloatMath.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/framework/math/VectorTestSupport.h"

namespace fw {
namespace {

using testing::Bits;

TEST(FloatMath, FunctionsRoundTheDoubleResultOnce) {
    EXPECT_EQ(Bits(FloatMath::Pow(2.0f, 0.5f)), 0x3FB504F3u);
    EXPECT_EQ(Bits(FloatMath::Sin(1.0f)), 0x3F576AA4u);
    EXPECT_EQ(Bits(FloatMath::Cos(1.0f)), 0x3F0A5140u);
    EXPECT_EQ(Bits(FloatMath::Tan(1.0f)), 0x3FC75923u);
    EXPECT_EQ(Bits(FloatMath::Acos(0.5f)), 0x3F860A92u);
    EXPECT_EQ(Bits(FloatMath::Sqrt(2.0f)), 0x3FB504F3u);
}

TEST(FloatMath, RoundingFamily) {
    // Halves go to the even neighbour: 2.5 drops to 2 while 3.5 rises to 4.
    EXPECT_EQ(FloatMath::Round(2.5f), 2.0f);
    EXPECT_EQ(FloatMath::Round(3.5f), 4.0f);
    EXPECT_EQ(FloatMath::Round(-1.6f), -2.0f);
    // The result is negative zero, which == cannot tell from 0.0f, so the bits are compared.
    EXPECT_EQ(Bits(FloatMath::Round(-0.4f)), 0x80000000u);
    EXPECT_EQ(FloatMath::Ceiling(-1.5f), -1.0f);
    EXPECT_EQ(FloatMath::Floor(-1.5f), -2.0f);
    // 16777215 is 2^24 - 1. Adding almost one in float arithmetic and truncating would give
    // 16777216, so whole inputs must come back untouched.
    EXPECT_EQ(FloatMath::Ceiling(16777215.0f), 16777215.0f);
}

}  // namespace
}  // namespace fw
