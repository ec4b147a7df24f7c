/*
 * Fixes the results of scalar float helpers, largely as exact bit patterns, because a different
 * evaluation order or an extra rounding can change the last bit without failing a tolerance. The
 * tests are independent and hold no state. Besides ordinary values they pin the edge behaviour
 * callers may lean on: how NaN passes through comparisons, which limit wins when a range is
 * inverted, and which end of the angle range is included.
 */
#include "framework/math/ScalarMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/framework/math/VectorTestSupport.h"

namespace fw {
namespace {

using testing::Bits;
using testing::NaN;

// Inputs chosen so that step-by-step single-precision evaluation would give a different float: the
// expected patterns come from evaluating the formula in double and rounding once.
TEST(ScalarMath, InterpolationsEvaluateInDoubleAndRoundOnce) {
    // The amount of about -7.5 lies outside 0 to 1 and is not limited: -1.51 + 8.05 * -7.52 is
    // about -62.05.
    EXPECT_EQ(Bits(ScalarMath::Lerp(-1.5096162557601929f, 6.537042617797852f, -7.523960590362549f)), 0xC278359Eu);
    EXPECT_EQ(Bits(ScalarMath::LerpWeighted(-9.06834602355957f, 7.169369220733643f, -4.2078142166137695f)),
              0xC29AC98Bu);
    EXPECT_EQ(Bits(ScalarMath::Barycentric(1.6320033073425293f, 2.7782692909240723f, -2.552049160003662f,
                                           0.9548892974853516f, -8.744220733642578f)),
              0x421D4059u);
    EXPECT_EQ(Bits(ScalarMath::CatmullRom(-8.807976722717285f, -5.880825519561768f, 3.607999563217163f,
                                          -1.4481538534164429f, -3.7170565128326416f)),
              0x44300AC1u);
    EXPECT_EQ(Bits(ScalarMath::Hermite(-5.118069648742676f, 1.4884742498397827f, 0.5039300918579102f,
                                       7.502749919891357f, 4.5889058113098145f)),
              0xC2A2FEF2u);
}

TEST(ScalarMath, CatmullRomThroughEvenlySpacedPointsIsLinear) {
    // With equal spacing the squared and cubed terms cancel, leaving the midpoint between the two
    // inner values, 1 and 2.
    EXPECT_EQ(ScalarMath::CatmullRom(0.0f, 1.0f, 2.0f, 3.0f, 0.5f), 1.5f);
}

TEST(ScalarMath, HermiteReturnsEndPointsExactlyWhateverTheTangents) {
    const float p1 = 0.1f;
    const float p2 = 0.7f;
    EXPECT_EQ(Bits(ScalarMath::Hermite(p1, 1e30f, p2, -1e30f, 0.0f)), Bits(p1));
    // Zero times NaN is NaN, so evaluating the polynomial would lose p2. The exact end point can
    // only come back if the tangents are left out at amount 1.
    EXPECT_EQ(Bits(ScalarMath::Hermite(p1, NaN, p2, NaN, 1.0f)), Bits(p2));
}

TEST(ScalarMath, SmoothStepLimitsTheAmount) {
    EXPECT_EQ(Bits(ScalarMath::SmoothStep(0.1f, 0.7f, -0.5f)), Bits(0.1f));
    EXPECT_EQ(Bits(ScalarMath::SmoothStep(0.1f, 0.7f, 2.0f)), Bits(0.7f));
    EXPECT_EQ(ScalarMath::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
    // The eased amount is 3 * 0.09 - 2 * 0.027 = 0.216, so the result is 1 + 4 * 0.216 = 1.864.
    EXPECT_EQ(Bits(ScalarMath::SmoothStep(1.0f, 5.0f, 0.3f)), 0x3FEE978Eu);
    EXPECT_TRUE(std::isnan(ScalarMath::SmoothStep(0.0f, 1.0f, NaN)));
}

TEST(ScalarMath, ClampAppliesTheMinimumLast) {
    // The range is inverted on purpose. For 7 the maximum first gives 1, then the minimum raises
    // it to 5; the opposite order would end at 1.
    for (float value : {-100.0f, 0.0f, 3.0f, 7.0f, std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(ScalarMath::Clamp(value, 5.0f, 1.0f), 5.0f) << value;
    }
    EXPECT_TRUE(std::isnan(ScalarMath::Clamp(NaN, 0.0f, 1.0f)));
    // Comparisons with NaN are false, so a NaN limit has no effect while the other one still
    // applies. A NaN value passes both limits unchanged.
    EXPECT_EQ(ScalarMath::Clamp(2.0f, NaN, 1.0f), 1.0f);
    EXPECT_EQ(ScalarMath::Clamp(-2.0f, 0.0f, NaN), 0.0f);
    EXPECT_EQ(ScalarMath::Clamp(std::int32_t{3}, std::int32_t{5}, std::int32_t{1}), 5);
    EXPECT_EQ(ScalarMath::Clamp(std::int32_t{-7}, std::int32_t{-5}, std::int32_t{5}), -5);
    EXPECT_EQ(ScalarMath::Clamp(std::int32_t{9}, std::int32_t{-5}, std::int32_t{5}), 5);
}

TEST(ScalarMath, MinAndMaxReturnTheSecondArgumentOnNaN) {
    // The first argument is returned only if its comparison holds, which NaN never satisfies. The
    // result therefore depends on argument order, and a NaN in second place gets through.
    EXPECT_EQ(ScalarMath::Max(NaN, 2.0f), 2.0f);
    EXPECT_EQ(ScalarMath::Min(NaN, 2.0f), 2.0f);
    EXPECT_TRUE(std::isnan(ScalarMath::Max(2.0f, NaN)));
    EXPECT_EQ(ScalarMath::Max(std::int32_t{-3}, std::int32_t{4}), 4);
    EXPECT_EQ(ScalarMath::Min(std::int32_t{-3}, std::int32_t{4}), -3);
    EXPECT_EQ(ScalarMath::AbsDifference(1.0f, 4.5f), 3.5f);
}

TEST(ScalarMath, AngleConversionsRoundOnce) {
    EXPECT_EQ(Bits(ScalarMath::RadiansToDegrees(ScalarMath::Pi)), 0x43340000u);  // 180
    EXPECT_EQ(Bits(ScalarMath::DegreesToRadians(180.0f)), 0x40490FDBu);         // pi
    EXPECT_EQ(Bits(ScalarMath::RadiansToDegrees(1.0f)), 0x42652EE1u);
}

TEST(ScalarMath, WrapAngleBringsAnglesIntoHalfOpenRange) {
    struct Case {
        float angle;
        std::uint32_t expected;
    };
    // Whole turns are removed until the angle lies above -pi and at most pi, so -pi itself becomes
    // +pi. For 10, two turns go: 10 - 12.566 is about -2.566. For 1000 it takes 159 turns, leaving
    // about 0.974.
    const Case cases[] = {
        {ScalarMath::Pi, 0x40490FDBu},
        {ScalarMath::MinusPi, 0x40490FDBu},
        {4.0f, 0xC0121FB6u},  // -2.2831855
        {0.0f, 0x00000000u},
        {10.0f, 0xC0243F6Cu},
        {-10.0f, 0x40243F6Cu},
        {1000.0f, 0x3F7937D8u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bits(ScalarMath::WrapAngle(c.angle)), c.expected) << c.angle;
    }
    EXPECT_TRUE(std::isnan(ScalarMath::WrapAngle(NaN)));
}

TEST(ScalarMath, IsPowerOfTwo) {
    // Zero and the smallest integer are the traps for a bit test: zero has no bit set, and the
    // minimum has exactly one but is negative. 1073741825 is 2^30 + 1, one above the largest power
    // that fits.
    for (std::int32_t v : {0, -1, -2, std::numeric_limits<std::int32_t>::min(), 6, 3, 1073741825}) {
        EXPECT_FALSE(ScalarMath::IsPowerOfTwo(v)) << v;
    }
    for (std::int32_t v : {1, 2, 64, 1073741824}) {
        EXPECT_TRUE(ScalarMath::IsPowerOfTwo(v)) << v;
    }
}

}  // namespace
}  // namespace fw
