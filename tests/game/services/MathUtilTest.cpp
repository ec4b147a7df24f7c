/*
 * Pins down the results of MathUtil's static helpers, mostly at the edges where callers could be
 * surprised: zero, NaN, reversed limits and extreme integers. The tests share no state, and nearly
 * all compare exactly, without a tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "game/services/MathUtil.h"

namespace game {
namespace {

// The two widths differ on zero: the 64-bit form returns -1, while the 32-bit form returns 0, the
// same as for 1. A caller of the 32-bit form has to test for zero itself.
TEST(MathUtil, HighestBitIndexEdges) {
    EXPECT_EQ(MathUtil::HighestBitIndex64(0), -1);
    EXPECT_EQ(MathUtil::HighestBitIndex64(1), 0);
    EXPECT_EQ(MathUtil::HighestBitIndex64(std::uint64_t{1} << 44), 44);
    EXPECT_EQ(MathUtil::HighestBitIndex64(std::uint64_t{1} << 45), 45);
    EXPECT_EQ(MathUtil::HighestBitIndex64(std::uint64_t{1} << 63), 63);
    EXPECT_EQ(MathUtil::HighestBitIndex64(~std::uint64_t{0}), 63);
    EXPECT_EQ(MathUtil::HighestBitIndex32(0), 0);
    EXPECT_EQ(MathUtil::HighestBitIndex32(1), 0);
    EXPECT_EQ(MathUtil::HighestBitIndex32(1u << 29), 29);
    EXPECT_EQ(MathUtil::HighestBitIndex32(0xFFFFFFFFu), 31);
}

// The table-driven helpers agree with the standard library on every single bit and on random
// values.
TEST(MathUtil, BitHelpersAgreeWithTheStandardLibrary) {
    std::mt19937_64 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // The seed is fixed, so a failure repeats. The growing shift spreads the highest set bit
        // over the whole word; unshifted values would nearly all have it near the top.
        const std::uint64_t wide = random() >> (i % 64);
        const auto narrow = static_cast<std::uint32_t>(wide);
        EXPECT_EQ(MathUtil::PopCount64(wide), std::popcount(wide));
        EXPECT_EQ(MathUtil::PopCount32(narrow), std::popcount(narrow));
        EXPECT_EQ(MathUtil::HighestBitIndex64(wide), 63 - std::countl_zero(wide));
        // Zero is left out because the library formula gives 31 - 32 = -1 there, while the helper
        // returns 0.
        if (narrow > 1) {
            EXPECT_EQ(MathUtil::HighestBitIndex32(narrow), 31 - std::countl_zero(narrow));
        }
    }
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(MathUtil::HighestBitIndex64(std::uint64_t{1} << k), k);
    }
}

// The larger root comes first: 1, 0, -4 has discriminant 16 and gives 2 and -2. Without real roots
// the result is false and both outputs are set to 0. With a leading coefficient of 0 the result is
// still true, but the roots are not both finite.
TEST(MathUtil, QuadraticRoots) {
    float r1 = -1;
    float r2 = -1;
    EXPECT_TRUE(MathUtil::SolveQuadratic(1, 0, -4, r1, r2));
    EXPECT_EQ(r1, 2.0f);
    EXPECT_EQ(r2, -2.0f);
    EXPECT_FALSE(MathUtil::SolveQuadratic(1, 0, 4, r1, r2));
    EXPECT_EQ(r1, 0.0f);
    EXPECT_EQ(r2, 0.0f);
    EXPECT_TRUE(MathUtil::SolveQuadratic(1, -2, 1, r1, r2));
    EXPECT_EQ(r1, 1.0f);
    EXPECT_EQ(r2, 1.0f);
    EXPECT_TRUE(MathUtil::SolveQuadratic(0, 2, 1, r1, r2));
    EXPECT_FALSE(std::isfinite(r1) && std::isfinite(r2));
}

// With reversed limits the minimum wins: 5 is cut to the maximum 0, then raised to the minimum 10.
// NaN comes out as the minimum.
TEST(MathUtil, ClampsApplyMinLast) {
    EXPECT_EQ(MathUtil::ClampInt(5, 10, 0), 10);
    EXPECT_EQ(MathUtil::ClampInt(-3, 0, 9), 0);
    EXPECT_EQ(MathUtil::ClampInt(12, 0, 9), 9);
    EXPECT_EQ(MathUtil::ClampFloat(5, 10, 0), 10.0f);
    EXPECT_EQ(MathUtil::ClampFloat(std::numeric_limits<float>::quiet_NaN(), -1, 1), -1.0f);
    EXPECT_EQ(MathUtil::ClampFloat(0.5f, 0, 1), 0.5f);
}

// Arguments are the sector count, x and y. With four sectors each spans 45 degrees to either side
// of its direction, so (1, -0.9), at about -42 degrees, still belongs to sector 0. Counts below 2
// and a NaN direction give 0.
TEST(MathUtil, SectorsAreCentredOnTheirDirections) {
    EXPECT_EQ(MathUtil::AngleToSector(4, 1, 0), 0);
    EXPECT_EQ(MathUtil::AngleToSector(4, 0, 1), 1);
    EXPECT_EQ(MathUtil::AngleToSector(4, -1, 0), 2);
    EXPECT_EQ(MathUtil::AngleToSector(4, 0, -1), 3);
    EXPECT_EQ(MathUtil::AngleToSector(4, 1, -0.9f), 0);
    EXPECT_EQ(MathUtil::AngleToSector(8, 1, 1), 1);
    for (const std::int32_t n : {0, 1, -5}) {
        EXPECT_EQ(MathUtil::AngleToSector(n, -1, 0.3f), 0);
        EXPECT_EQ(MathUtil::AngleToSector(n, 0, -1), 0);
    }
    EXPECT_EQ(MathUtil::AngleToSector(4, std::numeric_limits<float>::quiet_NaN(), 0), 0);
}

// Digits count from 1 at the right, and 0 means no difference: 1234 and 1334 differ in the
// hundreds, giving 3. The sign is ignored, so -5 and 5 match.
TEST(MathUtil, HighestDifferingDigit) {
    EXPECT_EQ(MathUtil::HighestDifferingDigit(1234, 1239), 1);
    EXPECT_EQ(MathUtil::HighestDifferingDigit(1234, 1334), 3);
    EXPECT_EQ(MathUtil::HighestDifferingDigit(-5, 5), 0);
    EXPECT_EQ(MathUtil::HighestDifferingDigit(0, 1000000000), 10);
    EXPECT_EQ(MathUtil::HighestDifferingDigit(7, 7), 0);
    EXPECT_EQ(MathUtil::HighestDifferingDigit(std::numeric_limits<std::int32_t>::min(), 2147483647), 1);
}

// The expected values are computed in double and then narrowed; a single-precision calculation
// could differ in the last bit and fail the exact comparison.
TEST(MathUtil, TrigonometryNarrowsTheDoubleResult) {
    EXPECT_EQ(MathUtil::Sin(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(MathUtil::Atan2(1.0f, -1.0f), static_cast<float>(std::atan2(1.0, -1.0)));
    EXPECT_EQ(MathUtil::Acos(0.25f), static_cast<float>(std::acos(0.25)));
    EXPECT_EQ(MathUtil::Sqrt(2.0f), std::sqrt(2.0f));
}

}  // namespace
}  // namespace game
