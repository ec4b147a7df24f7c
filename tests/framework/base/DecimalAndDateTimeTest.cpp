/*
 * Checks two value types that unpack raw stored words: a 96-bit decimal with sign and scale, and a
 * date value that shares one 64-bit word between ticks and kind. Both must refuse bit patterns
 * outside their layout.
 */
#include <gtest/gtest.h>

#include "framework/base/DateTimeValue.h"
#include "framework/base/Decimal128.h"
#include "framework/base/Errors.h"

namespace {

// The first word is the lowest part of the magnitude and the last argument counts decimal places,
// so 15 with scale 1 is 1.5.
TEST(Decimal128, WritesItsExactDecimalText) {
    EXPECT_EQ(fw::Decimal128(15, 0, 0, false, 1).ToString(), "1.5");
    EXPECT_EQ(fw::Decimal128(1, 0, 0, true, 3).ToString(), "-0.001");
    EXPECT_EQ(fw::Decimal128(0, 0, 0, false, 0).ToString(), "0");
    // The largest magnitude: 2^96 - 1.
    EXPECT_EQ(fw::Decimal128(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0).ToString(), "79228162514264337593543950335");
    EXPECT_EQ(fw::Decimal128(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 28).ToString(), "7.9228162514264337593543950335");
}

// 1.5 equals 1.50, and negative zero at any scale tested equals plain zero. In the last case,
// bringing 2^96 - 1 to scale 28 needs about 189 bits.
TEST(Decimal128, ComparesByValue) {
    EXPECT_EQ(fw::Decimal128(15, 0, 0, false, 1), fw::Decimal128(150, 0, 0, false, 2));
    EXPECT_FALSE(fw::Decimal128(15, 0, 0, false, 1) == fw::Decimal128(15, 0, 0, true, 1));
    EXPECT_EQ(fw::Decimal128(0, 0, 0, true, 5), fw::Decimal128());
    // Scaling the smaller scale's magnitude up must not wrap.
    EXPECT_FALSE(fw::Decimal128(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0) == fw::Decimal128(1, 0, 0, false, 28));
}

TEST(Decimal128, RefusesFlagsOutsideScaleAndSign) {
    // The top bit is the sign and 0x1C is scale 28, the largest allowed. The next lines try scale
    // 29 and a stray low bit.
    EXPECT_NO_THROW(fw::Decimal128::FromBits(1, 0, 0, 0x801C0000u));
    EXPECT_THROW(fw::Decimal128::FromBits(1, 0, 0, 0x001D0000u), fw::ArgumentError);
    EXPECT_THROW(fw::Decimal128::FromBits(1, 0, 0, 0x00000001u), fw::ArgumentError);
    EXPECT_THROW(fw::Decimal128(1, 0, 0, false, 29), fw::ArgumentOutOfRangeError);
}

TEST(DateTimeValue, SplitsTheStoredWordIntoTicksAndKind) {
    // The top two bits hold the kind and the lower 62 the ticks, so this word splits into Utc and
    // 42.
    const fw::DateTimeValue value = fw::DateTimeValue::FromBinaryWord((1ull << 62) | 42u);
    EXPECT_EQ(value.Ticks(), 42);
    EXPECT_EQ(value.Kind(), fw::DateTimeKind::Utc);
    EXPECT_THROW(fw::DateTimeValue::FromBinaryWord(3ull << 62), fw::ArgumentError);
    // TickLimit itself is already out of range; the largest valid tick count is one below it.
    EXPECT_THROW(fw::DateTimeValue(fw::DateTimeValue::TickLimit, 0), fw::ArgumentOutOfRangeError);
}

}  // namespace
