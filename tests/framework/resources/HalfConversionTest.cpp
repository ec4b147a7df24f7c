/*
 * Compares the conversion between 32-bit floats and 16-bit halves with a second implementation
 * written in double arithmetic. HalfValue decodes a half and ReferenceHalf encodes a float; the
 * tests run them against the code under test over all halves, over the midpoints between
 * neighbouring halves and over a spread of float patterns. Fixed values then pin down the range
 * limits, signed zero, infinities and NaN payloads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/resources/HalfConversion.h"

namespace fw {
namespace {

// An exponent of all ones means infinity when the mantissa is zero and NaN otherwise, so both
// parts are tested.
bool IsHalfNaN(std::uint16_t h) { return (h & 0x7C00u) == 0x7C00u && (h & 0x3FFu) != 0; }

// The value of a finite half, computed independently of the code under test.
double HalfValue(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    // Exponent 0 holds zero and the subnormals, which lack the implicit leading 1024. For 0x3C00
    // the exponent is 15 and the mantissa 0, giving 1024 x 2^-10 = 1.
    const double magnitude =
        exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
    return (h & 0x8000u) != 0 ? -magnitude : magnitude;
}

// The nearest half of a finite float, ties to even, computed in double from the definition.
std::uint16_t ReferenceHalf(float value) {
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    const double x = std::fabs(static_cast<double>(value));
    // 65520 lies halfway between the largest half, 65504, and 65536. The tie goes to the even
    // side, which is infinity.
    if (x >= 65520.0) {
        return sign | 0x7C00;
    }
    // Zero must leave early: frexp reports exponent 0 for it, and the formula below would then
    // produce 0x3400, which is 0.25.
    if (x == 0.0) {
        return sign;
    }
    int exponent = 0;
    std::frexp(x, &exponent);
    // frexp scales into [0.5, 1), hence the minus one. Stopping at -14 makes smaller values share
    // the fixed step of the subnormals.
    const int e = std::max(exponent - 1, -14);
    const double units = std::nearbyint(std::ldexp(x, 10 - e));  // exact scaling, ties to even
    // For 1.0, e is 0 and units is 1024, so 14 x 1024 + 1024 = 0x3C00. The parts are added, not
    // ORed, so that units rounding up to 2048 carries into the exponent.
    return static_cast<std::uint16_t>(sign | (((e + 14) << 10) + static_cast<int>(units)));
}

TEST(HalfConversion, EveryHalfRoundTripsExactly) {
    // The counter is wider than a half; a 16-bit one would wrap to 0 and the loop would not end.
    for (std::uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
        const auto h = static_cast<std::uint16_t>(bits);
        const float f = HalfConversion::ToFloat(h);
        SCOPED_TRACE(testing::Message() << std::hex << bits);
        if (IsHalfNaN(h)) {
            EXPECT_TRUE(std::isnan(f));
        } else if ((h & 0x7FFFu) == 0x7C00u) {
            EXPECT_TRUE(std::isinf(f));
            EXPECT_EQ(std::signbit(f), (h & 0x8000u) != 0);
        } else {
            EXPECT_EQ(static_cast<double>(f), HalfValue(h));
            // Signs are compared separately because -0.0 == 0.0 would hide a lost sign.
            EXPECT_EQ(std::signbit(f), (h & 0x8000u) != 0);
        }
        // This covers NaNs as well, so their payload and sign bits must survive the trip through
        // float.
        ASSERT_EQ(HalfConversion::FromFloat(f), h);
    }
}

TEST(HalfConversion, MidpointsRoundToEven) {
    // Stops one short of 0x7BFF, the largest finite half, so that h + 1 is still finite.
    for (std::uint16_t h = 0; h < 0x7BFF; ++h) {
        const double low = HalfValue(h);
        const double high = HalfValue(static_cast<std::uint16_t>(h + 1));
        const auto mid = static_cast<float>((low + high) / 2);  // exact: one bit more than a half
        ASSERT_EQ(static_cast<double>(mid), (low + high) / 2);
        // Of two neighbours one has a clear low bit, and the tie goes there: halfway between 1 and
        // 2 gives 2, halfway between 2 and 3 also gives 2.
        const std::uint16_t even = (h & 1u) == 0 ? h : static_cast<std::uint16_t>(h + 1);
        ASSERT_EQ(HalfConversion::FromFloat(mid), even) << h;
        ASSERT_EQ(HalfConversion::FromFloat(std::nextafter(mid, 0.0f)), h) << h;
        // 1e9f only sets the direction: one float step above the midpoint must already round up.
        ASSERT_EQ(HalfConversion::FromFloat(std::nextafter(mid, 1e9f)), h + 1) << h;
        ASSERT_EQ(HalfConversion::FromFloat(-mid), even | 0x8000u) << h;
    }
}

TEST(HalfConversion, MatchesTheReferenceAcrossFloatBitPatterns) {
    // A 64-bit counter can pass 0xFFFFFFFF and end the loop. The odd step keeps the low bits
    // changing over roughly a million samples.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (std::isnan(f) || std::isinf(f)) {
            continue;
        }
        ASSERT_EQ(HalfConversion::FromFloat(f), ReferenceHalf(f)) << std::hex << bits;
        ASSERT_EQ(HalfConversion::FromFloatBits(static_cast<std::uint32_t>(bits)), ReferenceHalf(f));
    }
}

TEST(HalfConversion, NamedValues) {
    EXPECT_EQ(HalfConversion::FromFloat(1.0f), 0x3C00);
    EXPECT_EQ(HalfConversion::FromFloat(-2.0f), 0xC000);
    EXPECT_EQ(HalfConversion::FromFloat(65504.0f), 0x7BFF);
    // The float just below the 65520 tie, which still rounds down to 65504.
    EXPECT_EQ(HalfConversion::FromFloat(65519.996f), 0x7BFF);
    EXPECT_EQ(HalfConversion::FromFloat(65520.0f), 0x7C00);
    EXPECT_EQ(HalfConversion::FromFloat(1e30f), 0x7C00);
    // 2^-25 is the tie between zero and the smallest subnormal, 2^-24, and goes to the even zero;
    // one float step more gives 1.
    EXPECT_EQ(HalfConversion::FromFloat(std::ldexp(1.0f, -25)), 0x0000);
    EXPECT_EQ(HalfConversion::FromFloat(std::nextafter(std::ldexp(1.0f, -25), 1.0f)), 0x0001);
    EXPECT_EQ(HalfConversion::FromFloat(std::ldexp(1.0f, -24)), 0x0001);
    EXPECT_EQ(HalfConversion::FromFloat(std::ldexp(1.0f, -14)), 0x0400);
    EXPECT_EQ(HalfConversion::FromFloat(-0.0f), 0x8000);
    EXPECT_EQ(HalfConversion::FromFloat(1e-30f), 0x0000);
    EXPECT_EQ(HalfConversion::FromFloat(std::numeric_limits<float>::infinity()), 0x7C00);
    EXPECT_EQ(HalfConversion::FromFloat(-std::numeric_limits<float>::infinity()), 0xFC00);
}

TEST(HalfConversion, NaNsStayNaNs) {
    EXPECT_EQ(HalfConversion::FromFloatBits(0x7FC00000u), 0x7E00);
    EXPECT_EQ(HalfConversion::FromFloatBits(0xFFC00000u), 0xFE00);
    // Keeping only the top ten mantissa bits would leave zero here, which reads as infinity, so
    // the result needs a mantissa bit set.
    EXPECT_EQ(HalfConversion::FromFloatBits(0x7F800001u), 0x7C01);  // payload below the kept bits
    EXPECT_EQ(HalfConversion::FromFloatBits(0x7FFFE000u), 0x7FFF);
    EXPECT_TRUE(std::isnan(HalfConversion::ToFloat(0x7E00)));
    EXPECT_TRUE(std::isnan(HalfConversion::ToFloat(0xFC01)));
    EXPECT_EQ(HalfConversion::ToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfConversion::ToFloat(0xFC00), -std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace fw
