#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/core/EasingCurves.h"
#include "game/core/EasingDispatcher.h"

namespace game {
namespace {

using E = EasingDispatcher;

// Value of each curve halfway through a unit move (b 0, c 1, d 1), worked out by hand from the
// classic formulas.
struct Midpoint {
    std::int32_t family;
    double in, out, inOut;
};

const Midpoint Midpoints[] = {
    {E::Linear, 0.5, 0.5, 0.5},
    {E::Back, 0.25 * (2.70158 * 0.5 - 1.70158), 0.25 * (-2.70158 * 0.5 + 1.70158) + 1.0, 0.5},
    {E::Bounce, 1.0 - (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75),
     7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75, 0.5},
    {E::Circ, 1.0 - std::sqrt(0.75), std::sqrt(0.75), 0.5},
    {E::Cubic, 0.125, 0.875, 0.5},
    // sin((-0.5 - 0.075) x 2 pi / 0.3) = 0.5 and sin((0.5 - 0.075) x 2 pi / 0.3) = 0.5.
    {E::Elastic, -0.5 / 32.0, 1.0 + 0.5 / 32.0, 0.5},
    {E::Expo, 1.0 / 32.0, 1.0 - 1.0 / 32.0, 0.5},
    {E::Quad, 0.25, 0.75, 0.5},
    {E::Quart, 0.0625, 0.9375, 0.5},
    {E::Quint, 0.03125, 0.96875, 0.5},
    {E::Sine, 1.0 - std::cos(std::numbers::pi / 4.0), std::sin(std::numbers::pi / 4.0), 0.5},
};

// Every family and direction gives b at 0, b + c at d and the hand-worked value at d/2, for a unit
// move and for a shifted, reversed, stretched one.
TEST(EasingDispatcher, EveryCurveAtStartMiddleAndEnd) {
    struct Move {
        float b, c, d;
    };
    for (const Move move : {Move{0.0f, 1.0f, 1.0f}, Move{3.0f, -2.0f, 4.0f}}) {
        for (const Midpoint& m : Midpoints) {
            const double mids[] = {m.in, m.out, m.inOut};
            for (std::int32_t direction = E::In; direction <= E::InOut; ++direction) {
                SCOPED_TRACE(testing::Message()
                             << "family " << m.family << " direction " << direction << " b " << move.b);
                EXPECT_NEAR(E::Ease(m.family, direction, 0.0f, move.b, move.c, move.d), move.b, 1e-6);
                EXPECT_NEAR(E::Ease(m.family, direction, move.d, move.b, move.c, move.d), move.b + move.c, 1e-6);
                EXPECT_NEAR(E::Ease(m.family, direction, move.d / 2.0f, move.b, move.c, move.d),
                            move.b + move.c * mids[direction], 1e-5);
            }
        }
    }
}

// The curves with an explicit end test hit the end exactly.
TEST(EasingDispatcher, ExplicitEndsAreExact) {
    for (const std::int32_t family : {E::Elastic, E::Expo}) {
        EXPECT_EQ(E::Ease(family, E::In, 0.0f, 2.5f, 7.0f, 0.3f), 2.5f);
        EXPECT_EQ(E::Ease(family, E::Out, 0.3f, 2.5f, 7.0f, 0.3f), 9.5f);
        EXPECT_EQ(E::Ease(family, E::InOut, 0.0f, 2.5f, 7.0f, 0.3f), 2.5f);
        EXPECT_EQ(E::Ease(family, E::InOut, 0.3f, 2.5f, 7.0f, 0.3f), 9.5f);
    }
    EXPECT_EQ(EasingElastic::EaseOut(0.0f, 2.5f, 7.0f, 0.3f), 2.5f);
    EXPECT_EQ(EasingElastic::EaseIn(0.3f, 2.5f, 7.0f, 0.3f), 9.5f);
}

TEST(EasingDispatcher, OutOfRangeSelectorsReturnTheStart) {
    struct Case {
        std::int32_t family, direction;
    };
    for (const Case c : {Case{0, 0}, Case{12, 0}, Case{-1, 0}, Case{8, 3}, Case{8, -1}, Case{INT32_MIN, 1}}) {
        EXPECT_EQ(E::Ease(c.family, c.direction, 0.5f, 7.0f, 1.0f, 1.0f), 7.0f) << c.family << "/" << c.direction;
    }
}

TEST(EasingDispatcher, WorkedExamples) {
    EXPECT_EQ(E::Ease(8, 0, 0.5f, 0.0f, 1.0f, 1.0f), 0.25f);
    EXPECT_EQ(E::Ease(8, 1, 0.5f, 0.0f, 1.0f, 1.0f), 0.75f);
    EXPECT_EQ(E::Ease(8, 2, 0.25f, 0.0f, 1.0f, 1.0f), 0.125f);
    EXPECT_NEAR(EasingBack::EaseIn(0.5f, 0.0f, 1.0f, 1.0f), -0.0877, 1e-4);
    EXPECT_EQ(EasingQuint::EaseIn(0.5f, 1.0f, 2.0f, 1.0f), 1.0f + 2.0f / 32.0f);
    EXPECT_EQ(EasingCubic::EaseInOut(0.5f, 0.0f, 8.0f, 2.0f), 0.5f);
    EXPECT_EQ(EasingCubic::EaseInOut(1.5f, 0.0f, 8.0f, 2.0f), 7.5f);
}

// The bounce touches the target at each segment boundary, from both sides.
TEST(EasingBounce, SegmentsMeetAtTheTarget) {
    const float boundary = 1.0f / 2.75f;
    EXPECT_NEAR(EasingBounce::EaseOut(boundary, 0.0f, 1.0f, 1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(EasingBounce::EaseOut(std::nextafter(boundary, 0.0f), 0.0f, 1.0f, 1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(EasingBounce::EaseOut(2.0f / 2.75f, 0.0f, 1.0f, 1.0f), 1.0f, 1e-6);
    // Either side of the third threshold (its single-precision rounding lies above it in double).
    const auto third = static_cast<float>(2.5 / 2.75);
    EXPECT_NEAR(EasingBounce::EaseOut(third, 0.0f, 1.0f, 1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(EasingBounce::EaseOut(std::nextafter(third, 0.0f), 0.0f, 1.0f, 1.0f), 1.0f, 1e-6);
}

// The extra forms agree with the four-argument forms at the defaults.
TEST(EasingDispatcher, ExtraFormsMatchTheDefaults) {
    for (const float t : {0.1f, 0.37f, 0.5f, 0.81f}) {
        EXPECT_EQ(EasingBack::EaseIn(t, 1.0f, 2.0f, 1.0f, EasingBack::DefaultOvershoot),
                  EasingBack::EaseIn(t, 1.0f, 2.0f, 1.0f));
        EXPECT_EQ(EasingBack::EaseInOut(t, 1.0f, 2.0f, 1.0f, EasingBack::DefaultOvershoot),
                  EasingBack::EaseInOut(t, 1.0f, 2.0f, 1.0f));
        EXPECT_EQ(EasingElastic::EaseOut(t, 1.0f, 2.0f, 1.0f, 0.0f, 0.3f), EasingElastic::EaseOut(t, 1.0f, 2.0f, 1.0f));
        EXPECT_EQ(EasingElastic::EaseInOut(t, 1.0f, 2.0f, 1.0f, 0.0f, 0.45f),
                  EasingElastic::EaseInOut(t, 1.0f, 2.0f, 1.0f));
        EXPECT_NEAR(EasingElastic::EaseIn(t, 1.0f, 2.0f, 1.0f, 0.0f, 0.3f), EasingElastic::EaseIn(t, 1.0f, 2.0f, 1.0f),
                    1e-5);
        EXPECT_EQ(EasingLinear::EaseNone(t, 1.0f, 2.0f, 1.0f), 1.0f + 2.0f * t);
    }
    // A larger amplitude swings further than the change alone, and still starts and ends in place.
    EXPECT_EQ(EasingElastic::EaseOut(0.0f, 1.0f, 2.0f, 1.0f, 5.0f, 0.3f), 1.0f);
    EXPECT_EQ(EasingElastic::EaseOut(1.0f, 1.0f, 2.0f, 1.0f, 5.0f, 0.3f), 3.0f);
    EXPECT_GT(std::fabs(EasingElastic::EaseOut(0.05f, 1.0f, 2.0f, 1.0f, 5.0f, 0.3f) - 3.0f),
              std::fabs(EasingElastic::EaseOut(0.05f, 1.0f, 2.0f, 1.0f) - 3.0f));
}

}  // namespace
}  // namespace game
