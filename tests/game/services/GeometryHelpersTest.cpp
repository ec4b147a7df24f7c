/*
 * Pins the results of four vector helpers: a cubic Bezier point, a rotation, a cross product and
 * an integer point scale. Float results are compared exactly where the rounding path matters, so
 * rewriting a formula in single precision fails here even if it is algebraically equal. No state
 * passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

#include "game/services/GeometryHelpers.h"

namespace game {
namespace {

using fw::IntPoint2;
using fw::Vec2f;

// The end point comes before the second control point in the argument list. Swapping those two
// would make the curve finish at (-7.25, 0.1) instead of (4, 8).
TEST(GeometryHelpers, CubicBezierRunsFromStartToTheEndArgument) {
    const Vec2f start(1.0f, 2.0f);
    const Vec2f control1(10.5f, -3.0f);
    const Vec2f end(4.0f, 8.0f);
    const Vec2f control2(-7.25f, 0.1f);
    EXPECT_EQ(GeometryHelpers::CubicBezier(0.0f, start, control1, end, control2), start);
    EXPECT_EQ(GeometryHelpers::CubicBezier(1.0f, start, control1, end, control2), end);
}

// The weights come from double-precision products, each rounded once to single: the figures below
// differ from weights multiplied out in single precision (3.71124959, -0.402099967 at 0.3).
TEST(GeometryHelpers, CubicBezierWeightsAreRoundedFromDouble) {
    const Vec2f start(1.0f, 2.0f);
    const Vec2f control1(10.5f, -3.0f);
    const Vec2f end(4.0f, 8.0f);
    const Vec2f control2(-7.25f, 0.1f);
    EXPECT_EQ(GeometryHelpers::CubicBezier(0.3f, start, control1, end, control2), Vec2f(3.71125007f, -0.402100086f));
    EXPECT_EQ(GeometryHelpers::CubicBezier(0.7f, start, control1, end, control2), Vec2f(0.186249971f, 2.27509999f));
    EXPECT_EQ(GeometryHelpers::CubicBezier(0.45f, start, control1, end, control2), Vec2f(2.39640665f, -0.129962504f));
}

TEST(GeometryHelpers, RotateVectorTurnsCounterClockwiseOnAYUpAxis) {
    const Vec2f quarter = GeometryHelpers::RotateVector(Vec2f(1.0f, 0.0f), std::numbers::pi_v<float> / 2.0f);
    // The float nearest pi / 2 is slightly off the true angle, so its cosine leaves about 4e-8 in
    // X, while the sine still rounds to exactly 1.
    EXPECT_NEAR(quarter.X, 0.0f, 1e-7f);
    EXPECT_EQ(quarter.Y, 1.0f);
    EXPECT_EQ(GeometryHelpers::RotateVector(Vec2f(3.5f, -2.0f), 0.0f), Vec2f(3.5f, -2.0f));
    const Vec2f half = GeometryHelpers::RotateVector(Vec2f(0.0f, 2.0f), std::numbers::pi_v<float>);
    EXPECT_NEAR(half.X, 0.0f, 1e-6f);
    EXPECT_EQ(half.Y, -2.0f);
}

// Products in double precision, the sums rounded once: single-precision products would give
// (-4.87766409, 5.84879494) here.
TEST(GeometryHelpers, RotateVectorTakesItsProductsInDouble) {
    EXPECT_EQ(GeometryHelpers::RotateVector(Vec2f(3.0000002f, 7.0000005f), 1.1f), Vec2f(-4.87766361f, 5.84879541f));
    EXPECT_EQ(GeometryHelpers::RotateVector(Vec2f(3.0000002f, -891.2345f), 2.5f), Vec2f(530.975586f, 715.802246f));
}

// The sign matches a.Y * b.X - a.X * b.Y: the x axis against the y axis gives 0 * 0 - 1 * 1 = -1,
// and parallel vectors give 3 * 4 - 2 * 6 = 0.
TEST(GeometryHelpers, CrossIsTheNegatedUsualProduct) {
    EXPECT_EQ(GeometryHelpers::Cross(Vec2f(1.0f, 0.0f), Vec2f(0.0f, 1.0f)), -1.0f);
    EXPECT_EQ(GeometryHelpers::Cross(Vec2f(0.0f, 1.0f), Vec2f(1.0f, 0.0f)), 1.0f);
    EXPECT_EQ(GeometryHelpers::Cross(Vec2f(2.0f, 3.0f), Vec2f(4.0f, 6.0f)), 0.0f);
    // 16777217 x 16777217 needs double precision before the difference: single products cancel to 0.
    EXPECT_EQ(GeometryHelpers::Cross(Vec2f(16777216.0f, 16777218.0f), Vec2f(16777218.0f, 16777220.0f)), 4.0f);
}

TEST(GeometryHelpers, ScalePointWrapsLikeThirtyTwoBitIntegers) {
    EXPECT_EQ(GeometryHelpers::ScalePoint(IntPoint2(3, -4), 16), IntPoint2(48, -64));
    EXPECT_EQ(GeometryHelpers::ScalePoint(IntPoint2(3, -4), 0), IntPoint2(0, 0));
    // Doubling 0x40000000 gives 0x80000000, the signed minimum; doubling the minimum shifts its
    // one set bit out and leaves 0.
    EXPECT_EQ(GeometryHelpers::ScalePoint(IntPoint2(0x40000000, std::numeric_limits<std::int32_t>::min()), 2),
              IntPoint2(std::numeric_limits<std::int32_t>::min(), 0));
    // The negated minimum does not fit in 32 bits and wraps back to itself.
    EXPECT_EQ(GeometryHelpers::ScalePoint(IntPoint2(std::numeric_limits<std::int32_t>::min(), 5), -1),
              IntPoint2(std::numeric_limits<std::int32_t>::min(), -5));
}

}  // namespace
}  // namespace game
