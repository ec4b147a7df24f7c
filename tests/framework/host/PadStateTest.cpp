/*
 * Checks the value types that describe one game pad reading, from the dead zone shaping of the
 * sticks up to the whole PadState. The early tests pin the parts alone: sticks, triggers,
 * direction pad and button set. The PadState tests then show how the parts join: a constructor
 * fills them from one button word or list, a button query looks across them, and the hash is
 * folded from theirs.
 */
#include <gtest/gtest.h>

#include <any>
#include <bit>
#include <cmath>
#include <limits>

#include "framework/host/PadState.h"
#include "framework/math/FloatHash.h"

namespace {

using fw::ButtonPressState;
using fw::PadButton;
using fw::PadDirectionPad;
using fw::PadState;
using fw::PadThumbSticks;
using fw::PadTriggers;
using fw::Vec2f;

// Comparing bits pins the exact floats: 0x3E75C28F is the float nearest to 0.24 and 0x3E87AE14 the
// one nearest to 0.265, so a change in the last place fails too.
TEST(PadThumbSticks, DeadZoneConstantsHaveTheirBitPatterns) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PadThumbSticks::LeftDeadZone), 0x3E75C28Fu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PadThumbSticks::RightDeadZone), 0x3E87AE14u);
}

TEST(PadThumbSticks, AxisAndRadialShapingExamples) {
    // The range outside the zone is stretched so that full tilt still gives 1: (0.62 - 0.24) / (1
    // - 0.24) = 0.38 / 0.76 = 0.5. The sign is kept, and an input exactly on the edge gives 0.
    EXPECT_EQ(PadThumbSticks::AxisDeadZone(0.62f, 0.24f), 0.5f);
    EXPECT_EQ(PadThumbSticks::AxisDeadZone(-0.62f, 0.24f), -0.5f);
    EXPECT_EQ(PadThumbSticks::AxisDeadZone(1.0f, 0.24f), 1.0f);
    EXPECT_EQ(PadThumbSticks::AxisDeadZone(-0.24f, 0.24f), 0.0f);
    // Ordered comparisons with NaN are false, so the shaping has to let that case end at 0 instead
    // of passing NaN on.
    EXPECT_EQ(PadThumbSticks::AxisDeadZone(std::numeric_limits<float>::quiet_NaN(), 0.24f), 0.0f);
    // Without the unit-length limit the full diagonal grows past 1.
    EXPECT_EQ(PadThumbSticks::RadialDeadZone({1.0f, 1.0f}, 0.24f), Vec2f(1.0924926f, 1.0924926f));
    // Here the axes are shaped one by one with no limit at 1: (2 - 0.24) / 0.76 = 2.3157895, while
    // 0.1 lies inside the zone and drops to 0. The radial case above scales both axes by one
    // factor, (1.4142 - 0.24) / 0.76 / 1.4142 = 1.0925, which keeps the direction.
    EXPECT_EQ(PadThumbSticks::PerAxisDeadZone({2.0f, 0.1f}, 0.24f), Vec2f(2.3157895f, 0.0f));
}

TEST(PadThumbSticks, EqualityAndHashIgnoreStickButtons) {
    const PadThumbSticks a({0.5f, 0.0f}, {0.0f, 0.0f});
    PadThumbSticks b = a;
    // Clearing the stick button word leaves equality and hash alone, since both follow the two
    // stick vectors.
    b.StickButtons = PadButton::None;
    EXPECT_TRUE(PadThumbSticks::OperatorEqual(a, b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.GetHashCode(), fw::HashCombine397(a.Left.GetHashCode(), a.Right.GetHashCode()));
    EXPECT_TRUE(a.EqualsObject(std::any(b)));
    EXPECT_FALSE(a.EqualsObject(std::any(1)));
}

TEST(PadTriggers, ConstructorClampsSettersDoNot) {
    const PadTriggers clamped(1.5f, -0.2f);
    EXPECT_EQ(clamped.Left, 1.0f);
    EXPECT_EQ(clamped.Right, 0.0f);
    PadTriggers raw;
    raw.Left = 7.0f;
    EXPECT_EQ(raw.Left, 7.0f);
    // Clamping lets NaN through, and as NaN is not equal to itself, such a value is unequal even
    // when compared with itself.
    const PadTriggers nan(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    EXPECT_TRUE(std::isnan(nan.Left));
    EXPECT_FALSE(PadTriggers::OperatorEqual(nan, nan));
    EXPECT_TRUE(PadTriggers::OperatorNotEqual(nan, nan));
    EXPECT_EQ(PadTriggers(0.5f, 1.0f).GetHashCode(),
              fw::HashCombine397(fw::HashFloat(0.5f), fw::HashFloat(1.0f)));
}

TEST(PadDirectionPad, FromFlagWordHashAndText) {
    const PadDirectionPad all(static_cast<PadButton>(0x0F));
    EXPECT_EQ(all.Up, ButtonPressState::Pressed);
    EXPECT_EQ(all.Down, ButtonPressState::Pressed);
    // Up weighs 8, Down and Right share 1 and 4, and Left has the remaining 2, which gives 15 for
    // all four.
    EXPECT_EQ(all.GetHashCode(), 15);
    EXPECT_EQ(all.ToString(), "1111");
    const PadDirectionPad up(PadButton::DirectionUp);
    EXPECT_EQ(up.GetHashCode(), 8);
    // Up owns the second of the four digits.
    EXPECT_EQ(up.ToString(), "0100");
    const PadDirectionPad ctor(ButtonPressState::Released, ButtonPressState::Pressed, ButtonPressState::Released,
                               ButtonPressState::Pressed);
    EXPECT_EQ(ctor.Down, ButtonPressState::Pressed);
    EXPECT_EQ(ctor.Right, ButtonPressState::Pressed);
    EXPECT_EQ(ctor.GetHashCode(), 1 + 4);
    // Only an exact Pressed counts in the hash.
    PadDirectionPad odd;
    odd.Left = static_cast<ButtonPressState>(2);
    EXPECT_EQ(odd.GetHashCode(), 0);
}

TEST(PadButtonSet, GettersListAndText) {
    const fw::PadButtonSet set({PadButton::FaceA, PadButton::Aux11, PadButton::ShoulderRight});
    EXPECT_EQ(set.Bits, PadButton::FaceA | PadButton::Aux11 | PadButton::ShoulderRight);
    EXPECT_EQ(set.FaceA(), ButtonPressState::Pressed);
    EXPECT_EQ(set.FaceB(), ButtonPressState::Released);
    EXPECT_EQ(set.Aux11(), ButtonPressState::Pressed);
    // The hash is the raw bit word, so the order of the buttons in the list does not matter.
    EXPECT_EQ(set.GetHashCode(), 0x1000 | 0x800 | 0x200);
    EXPECT_EQ(fw::PadButtonSet(std::span<const PadButton>()).Bits, PadButton::None);
    EXPECT_EQ(set.ToString(),
              "{Buttons:A:1 B:0 Options:0 X:0 Y:0 Menu:0 ShoulderLeft:0 Aux6:0 ShoulderRight:1 Aux7:0 Aux11:1}");
}

// IsButtonDown wants all bits of a combined query, and IsButtonUp is its negation, so it is true
// as soon as one bit is missing. The bits are gathered from the button word, the direction pad and
// the stick buttons.
TEST(PadState, ButtonQueriesJoinAllThreeWords) {
    const PadState state({0.5f, 0.0f}, {}, 0.0f, 0.0f, PadButton::FaceA | PadButton::FaceB);
    EXPECT_TRUE(state.IsButtonDown(PadButton::FaceA | PadButton::FaceB));
    // Pushing the left stick to 0.5 on X counts as LeftStickRight, though the constructor was
    // given no such flag.
    EXPECT_TRUE(state.IsButtonDown(PadButton::LeftStickRight));
    EXPECT_FALSE(state.IsButtonUp(PadButton::FaceA | PadButton::FaceB));
    // A query without bits has nothing that could be missing, so None counts as down and, by the
    // negation, not as up.
    EXPECT_TRUE(state.IsButtonDown(PadButton::None));
    EXPECT_FALSE(state.IsButtonUp(PadButton::None));

    const PadState onlyA({}, {}, 0.0f, 0.0f, PadButton::FaceA);
    EXPECT_FALSE(onlyA.IsButtonDown(PadButton::FaceA | PadButton::FaceB));
    EXPECT_TRUE(onlyA.IsButtonUp(PadButton::FaceA | PadButton::FaceB));

    const PadState word({}, {}, 0.0f, 0.0f, PadButton::DirectionUp);
    EXPECT_TRUE(word.IsButtonDown(PadButton::DirectionUp));
    PadState padOnly;
    // Setting the field directly bypasses the constructor, so the button word stays None and the
    // query has to read the direction pad itself.
    padOnly.DirectionPad.Up = ButtonPressState::Pressed;
    EXPECT_EQ(padOnly.Buttons.Bits, PadButton::None);
    EXPECT_TRUE(padOnly.IsButtonDown(PadButton::DirectionUp));
}

TEST(PadState, ConstructorsFromWordAndList) {
    // Stick length 2 and trigger 2 both come back as 1. A dead zone would shrink the 0.3 on the
    // right stick, so its unchanged value shows that none is applied. A direction flag stays in
    // the button word and also sets DirectionPad.
    const PadState fromWord({2.0f, 0.0f}, {0.0f, 0.3f}, 2.0f, 0.5f, PadButton::DirectionLeft | PadButton::Menu);
    EXPECT_TRUE(fromWord.Connected);
    EXPECT_EQ(fromWord.SampleId, 0);
    EXPECT_EQ(fromWord.ThumbSticks.Left, Vec2f(1.0f, 0.0f));  // None mode: clamped, no dead zone
    EXPECT_EQ(fromWord.ThumbSticks.Right, Vec2f(0.0f, 0.3f));
    EXPECT_EQ(fromWord.Triggers.Left, 1.0f);
    EXPECT_EQ(fromWord.Buttons.Bits, PadButton::DirectionLeft | PadButton::Menu);
    EXPECT_EQ(fromWord.DirectionPad.Left, ButtonPressState::Pressed);
    const PadState fromList({2.0f, 0.0f}, {0.0f, 0.3f}, 2.0f, 0.5f, {PadButton::DirectionLeft, PadButton::Menu});
    EXPECT_EQ(fromWord, fromList);
}

TEST(PadState, EqualityHashAndText) {
    PadState a({0.5f, 0.0f}, {}, 0.0f, 0.0f, PadButton::FaceX);
    PadState b = a;
    b.ThumbSticks.StickButtons = PadButton::None;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // Equality does see Connected, so the two states now differ while their hashes still match,
    // which a hash is allowed to do.
    b.Connected = false;
    EXPECT_TRUE(PadState::OperatorNotEqual(a, b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());  // Connected is not hashed

    // The order of folding is part of the result: starting from 0 come buttons, direction pad,
    // sticks and triggers. A part added to the hash needs a step here too.
    std::int32_t h = 0;
    h = fw::HashCombine397(h, a.Buttons.GetHashCode());
    h = fw::HashCombine397(h, a.DirectionPad.GetHashCode());
    h = fw::HashCombine397(h, a.ThumbSticks.GetHashCode());
    h = fw::HashCombine397(h, a.Triggers.GetHashCode());
    EXPECT_EQ(a.GetHashCode(), h);
    EXPECT_TRUE(PadState::Default.EqualsObject(std::any(PadState())));

    EXPECT_EQ(PadState::Default.ToString(), PadState().ToString());
    const std::string text = a.ToString();
    EXPECT_NE(text.find("Connected:True"), std::string::npos);
    EXPECT_NE(text.find(a.ThumbSticks.ToString()), std::string::npos);
    EXPECT_NE(text.find(a.Triggers.ToString()), std::string::npos);
    EXPECT_NE(text.find(a.Buttons.ToString()), std::string::npos);
}

}  // namespace
