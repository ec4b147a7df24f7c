/*
 * Checks how shake channels accept a trigger, run over time and report their offsets. Trigger sets
 * up one channel, and Update then advances them all, drawing from one shared random source in
 * channel order. The number of draws one channel makes thus decides which values the later ones
 * get. The tests predict these values with a second source of the same seed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "framework/base/Errors.h"
#include "game/menus/GameSettings.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;

// The order of the members matters: channels is built from random and settings, so both must be
// declared before it. The fixed seed lets a test replay the draws.
struct Shake {
    GameSettings settings;
    RandomSource random{77};
    SmallSingletonD channels{random, settings};
};

TEST(SmallSingletonD, WeakerTriggerIsIgnoredUntilTheChannelClears) {
    Shake shake;
    shake.channels.Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    EXPECT_EQ(shake.channels.GetStrength(0), 12.5f);
    EXPECT_EQ(shake.channels.GetDuration(0), 0.25f);

    // This request is weaker but longer, 3.0 for 0.5 s against 12.5 for 0.25 s. Strength decides,
    // and the request is dropped whole, so it does not stretch the running shake either.
    shake.channels.Trigger(1, 2, 0, fw::Vec2f::Zero, nullptr);
    EXPECT_EQ(shake.channels.GetStrength(0), 12.5f);
    EXPECT_EQ(shake.channels.GetDuration(0), 0.25f);

    // Elapsed reaches 0.25 s after 15 steps; the step after that clears the channel.
    for (int i = 0; i < 16; ++i) {
        shake.channels.Update(Step);
    }
    EXPECT_EQ(shake.channels.GetStrength(0), 0.0f);
    EXPECT_EQ(shake.channels.GetOffset(0), fw::Vec2f::Zero);
    shake.channels.Trigger(1, 2, 0, fw::Vec2f::Zero, nullptr);
    EXPECT_EQ(shake.channels.GetStrength(0), 3.0f);
    EXPECT_EQ(shake.channels.GetDuration(0), 0.5f);
}

TEST(SmallSingletonD, ShakeSettingGatesAndDoublesTheWorldChannels) {
    struct Case {
        std::int32_t setting, channel, level;
        float strength, duration;
    };
    // Setting 0 blocks channels 0 and 1: the first row expects the idle duration 0.5, not the 0.25
    // of level 1. Channel 3 still shakes. Setting 2 doubles both values, so level 2 goes from 12.5
    // and 0.5 to 25.0 and 1.0.
    const Case cases[] = {
        {0, 0, 1, 0.0f, 0.5f},  {0, 1, 2, 0.0f, 0.5f}, {0, 3, 1, 3.0f, 0.25f}, {1, 0, 1, 3.0f, 0.25f},
        {1, 1, 2, 12.5f, 0.5f}, {2, 0, 1, 6.0f, 0.5f}, {2, 1, 2, 25.0f, 1.0f}, {2, 6, 1, 6.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Shake shake;
        shake.settings.SetScreenShake(c.setting);
        shake.channels.Trigger(c.level, c.level, c.channel, fw::Vec2f::Zero, nullptr);
        EXPECT_EQ(shake.channels.GetStrength(c.channel), c.strength) << c.setting << "/" << c.channel;
        EXPECT_EQ(shake.channels.GetDuration(c.channel), c.duration) << c.setting << "/" << c.channel;
    }
}

TEST(SmallSingletonD, LevelZeroDoesNothing) {
    Shake shake;
    shake.channels.Trigger(0, 1, 2, fw::Vec2f::Zero, nullptr);
    shake.channels.Trigger(1, 0, 2, fw::Vec2f::Zero, nullptr);
    EXPECT_EQ(shake.channels.GetStrength(2), 0.0f);
    EXPECT_THROW(shake.channels.Trigger(1, 1, 7, fw::Vec2f::Zero, nullptr), fw::IndexOutOfRangeError);
    EXPECT_THROW(shake.channels.GetOffset(-1), fw::IndexOutOfRangeError);
}

// The offset of a free shake draws two floats, a directed one draws one and lies along the
// direction; both decay with the square of the elapsed fraction.
TEST(SmallSingletonD, OffsetsFollowTheDrawsAndDecay) {
    Shake shake;
    shake.channels.Trigger(2, 2, 0, fw::Vec2f::Zero, nullptr);
    shake.channels.Trigger(1, 2, 2, {0.0f, -4.0f}, nullptr);
    RandomSource mirror(77);

    shake.channels.Update(0.1f);
    // Idle channels run too (strength 0), drawing as a free shake does.
    std::array<float, 2 * SmallSingletonD::ChannelCount> draws{};
    for (float& draw : draws) {
        draw = mirror.NextFloat();
    }
    // 0.1 s of a 0.5 s shake is a fraction of 0.2, so the factor is 0.96 and strength 12.5 becomes
    // 12.
    const auto k0 = static_cast<float>((1.0 - 0.2 * 0.2) * 12.5);
    EXPECT_FLOAT_EQ(shake.channels.GetOffset(0).X, (draws[0] - 0.5f) * k0);
    EXPECT_FLOAT_EQ(shake.channels.GetOffset(0).Y, (draws[1] - 0.5f) * k0);
    EXPECT_EQ(shake.channels.GetOffset(1), fw::Vec2f::Zero);
    const auto k2 = static_cast<float>((1.0 - 0.2 * 0.2) * 3.0);
    EXPECT_EQ(shake.channels.GetOffset(2).X, 0.0f);
    // Channels 0 and 1 used draws 0 to 3, so this one gets draw 4. The direction (0, -4) counts as
    // (0, -1); its length does not scale the offset.
    EXPECT_FLOAT_EQ(shake.channels.GetOffset(2).Y, -(draws[4] - 0.5f) * k2);

    // The next channel's draws follow the directed channel's single draw.
    EXPECT_EQ(shake.random.Next(), [&] {
        RandomSource after(77);
        // Six channels with two draws and one with a single draw make 13. The mirror source cannot
        // serve here, as it has already drawn 14.
        after.Generator().Skip(13);
        return after.Next();
    }());
}

TEST(SmallSingletonD, GetEntryAnswersOnlyTheLastOwner) {
    Shake shake;
    // Both variables hold 0, so the owners differ in address alone.
    const int marker = 0;
    const int other = 0;
    shake.channels.Trigger(1, 1, 5, fw::Vec2f::Zero, &marker);
    shake.channels.Update(Step);
    ASSERT_NE(shake.channels.GetOffset(5), fw::Vec2f::Zero);
    EXPECT_EQ(shake.channels.GetEntry(5, &marker), shake.channels.GetOffset(5));
    EXPECT_EQ(shake.channels.GetEntry(5, &other), fw::Vec2f::Zero);
}

TEST(SmallSingletonD, ResetSettlesEveryChannel) {
    Shake shake;
    const int owner = 0;
    // A surviving horizontal direction would keep Y at 0 in the last check.
    shake.channels.Trigger(2, 2, 5, {1.0f, 0.0f}, &owner);
    shake.channels.Update(Step);
    shake.channels.Reset();
    for (std::int32_t channel = 0; channel < SmallSingletonD::ChannelCount; ++channel) {
        EXPECT_EQ(shake.channels.GetStrength(channel), 0.0f);
        EXPECT_EQ(shake.channels.GetDuration(channel), 0.5f);
        EXPECT_EQ(shake.channels.GetOffset(channel), fw::Vec2f::Zero);
    }
    // The direction went with the reset: a weak trigger now shakes in any direction.
    shake.channels.Trigger(1, 1, 5, fw::Vec2f::Zero, &owner);
    shake.channels.Update(Step);
    EXPECT_NE(shake.channels.GetEntry(5, &owner).X, 0.0f);
    EXPECT_NE(shake.channels.GetEntry(5, &owner).Y, 0.0f);
}

}  // namespace
}  // namespace game
