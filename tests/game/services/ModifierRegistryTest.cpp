/*
 * Drives one ModifierRegistry over a profile the test owns and checks how gains add up against a
 * requirement per floor index. The index lives in the profile, so tests place it with SetIndex and
 * read it back after the meter has changed it. The A counts hold the gains of the step in
 * progress; when a step ends below the cap, by success, timeout or hit, they move to the B counts
 * and GetLastTotal. Update runs the timer and the animation phases, so its place among the
 * RegisterGain calls matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

// Bit mask of option n, so Option(2) is 4 and Option(6) is 64. n has to stay within 0 to 31, as a
// wider shift of a 32-bit value is undefined.
constexpr std::uint32_t Option(std::int32_t n) { return 1u << n; }

// A meter over a profile of the test's own, with the meter's option on, at floor index 0.
struct MeterFixture : ::testing::Test {
    // Declared before the meter, which works through a pointer to it: members are destroyed in
    // reverse order, so the profile outlives the meter.
    PlayerProfile profile;
    ModifierRegistry meter{&profile};

    MeterFixture() {
        profile.UnlockedOptions = profile.EnabledOptions = Option(2);
        profile.GameMode = 0;
        SetIndex(0);
    }

    // Splits the index into a floor counted from 1 and a cycle of 0 to 9: index 14 becomes floor
    // 2, cycle 4. Only the profile is written, so gains already held by the meter and its timer
    // stay as they are.
    void SetIndex(std::int32_t i) {
        profile.FloorNumber = i / 10 + 1;
        profile.FloorCycle = i % 10;
    }
    std::int32_t Index() const { return profile.GetFloorIndex(); }
    // If one of these gains meets the requirement, the step ends midway and the remaining calls
    // act on the next index.
    void Gains(std::int32_t kind, std::int32_t count) {
        for (std::int32_t n = 0; n < count; ++n) {
            meter.RegisterGain(kind, false);
        }
    }
    // Row 0 can stand for each kind because the first test checks that all rows are equal. k
    // counts the gains of one kind within a step, from 0.
    std::int32_t Gain(std::int32_t k) const { return meter.GainTable()[0][static_cast<std::size_t>(k)]; }
    std::int32_t Requirement(std::int32_t i) const { return meter.RequirementTable()[static_cast<std::size_t>(i)]; }
    // Seconds of the step already used.
    float Used() const { return meter.GetRemainingFloorFactor() * ModifierRegistry::StepTime; }
};

TEST_F(MeterFixture, TheBalanceDataFillsEveryKindAlike) {
    for (const auto& row : meter.GainTable()) {
        EXPECT_EQ(row, meter.GainTable()[0]);
        for (const std::int32_t v : row) {
            // An amount of 0 could not be told from the blank record that SummarizeA gives for a
            // position without a gain.
            EXPECT_GE(v, 1);
        }
    }
    for (const std::int32_t r : meter.RequirementTable()) {
        EXPECT_GE(r, 1);
    }
}

TEST_F(MeterFixture, AnInactiveMeterIgnoresGains) {
    struct Case {
        std::uint32_t options;
        std::int32_t mode;
    };
    // Option 2 missing from either set, or the guided introduction.
    const Case cases[] = {{0, 0}, {Option(5), 2}, {Option(2), 4}};
    for (const Case& c : cases) {
        // The unlocked set holds option 2 in each case, so the first two cases are inactive
        // through the enabled set, and the last one through mode 4 alone.
        profile.UnlockedOptions = c.options | Option(2);
        profile.EnabledOptions = c.options;
        profile.GameMode = c.mode;
        if (c.mode == 4) {
            profile.EnabledOptions = Option(2);
        }
        meter.RegisterGain(0, false);
        EXPECT_EQ(meter.SumCountsA(), 0);
        EXPECT_EQ(meter.GetRemainingFloorFactor(), 1.0f) << "the timer did not start";
    }
}

TEST_F(MeterFixture, GainsFollowTheTableAndRestartTheTimer) {
    SetIndex(4);  // a requirement above ten gains of one kind
    std::int32_t sum = 0;
    for (std::int32_t k = 0; k < ModifierRegistry::RecordsPerKind; ++k) {
        // A second passes before each gain, so a Used() of 0 afterwards can only come from the
        // restart. It is also too short to end the step.
        meter.Update(false, false, 1.0f);
        meter.RegisterGain(2, false);
        EXPECT_EQ(Used(), 0.0f) << "restarted by gain " << k;
        sum += Gain(k);
        const GainRecord record = meter.SummarizeA(k);
        EXPECT_EQ(record.Kind, 2);
        EXPECT_EQ(record.Amount, Gain(k));
        EXPECT_EQ(record.Frame, 1);
    }
    // Had the ten gains met the requirement, the step would have ended and emptied the counts
    // checked next.
    ASSERT_LT(sum, Requirement(4));
    // The eleventh adds nothing, but still restarts the timer.
    meter.Update(false, false, 1.0f);
    meter.RegisterGain(2, false);
    EXPECT_EQ(meter.SumCountsA(), 10);
    EXPECT_EQ(Used(), 0.0f);
    // A position past the last record gives a blank record, as does -1 below, whereas kinds 4 and
    // -1 throw.
    EXPECT_EQ(meter.SummarizeA(10).Amount, 0);
    // Another kind has its own ten.
    meter.RegisterGain(0, false);
    EXPECT_EQ(meter.SumCountsA(), 11);
    EXPECT_EQ(meter.SummarizeA(0).Kind, 0) << "kind 0's records come first";
    EXPECT_EQ(meter.SummarizeA(1).Kind, 2);
    EXPECT_EQ(meter.SummarizeA(-1).Amount, 0);
    EXPECT_THROW(meter.RegisterGain(4, false), fw::IndexOutOfRangeError);
    EXPECT_THROW(meter.RegisterGain(-1, false), fw::IndexOutOfRangeError);
}

TEST_F(MeterFixture, DefeatsCountDoubleOnlyUnderOptionSix) {
    SetIndex(9);
    meter.RegisterGain(1, true);
    EXPECT_EQ(meter.SummarizeA(0).Amount, Gain(0));
    EXPECT_FALSE(meter.SummarizeA(0).Doubled);
    profile.UnlockedOptions |= Option(6);
    profile.EnabledOptions |= Option(6);
    // This is the kind's second gain, so its base is Gain(1): with 5 there, the record holds 10.
    meter.RegisterGain(1, true);
    EXPECT_EQ(meter.SummarizeA(1).Amount, 2 * Gain(1));
    EXPECT_TRUE(meter.SummarizeA(1).Doubled);
}

TEST_F(MeterFixture, AGainThatMeetsTheRequirementRaisesTheIndexAtOnce) {
    // Two gains of each kind: 4 x (5 + 5) meets index 0's requirement exactly.
    ASSERT_EQ(4 * (Gain(0) + Gain(1)), Requirement(0));
    // With 5 for each gain, seven gains make 35 and the eighth makes 40, so only the last call
    // ends the step.
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        Gains(kind, 2);
    }
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(meter.SumCountsA(), 0);
    EXPECT_EQ(meter.SumCountsB(), 8);
    EXPECT_EQ(meter.GetLastTotal(), Requirement(0));
    EXPECT_EQ(meter.GetLevelUpPhase(), 1);
    // Entry A is the requirement of the current index and entry B that of the one below, so both
    // move up with the index.
    EXPECT_EQ(meter.GetFloorEntryA(), Requirement(1));
    EXPECT_EQ(meter.GetFloorEntryB(), Requirement(0));
}

TEST_F(MeterFixture, OnlyThePartTheStepNeededIsRecorded) {
    SetIndex(6);
    ASSERT_EQ(Requirement(6), 100);
    // 36 + 44 + 10 + 5 = 95 gathered; kind 0's seventh gain is worth 8.
    Gains(0, 6);
    Gains(1, 7);
    Gains(2, 2);
    Gains(3, 1);
    ASSERT_EQ(Index(), 6);
    ASSERT_EQ(Gain(6), 8);
    meter.RegisterGain(0, false);
    EXPECT_EQ(Index(), 7);
    EXPECT_EQ(meter.GetLastTotal(), 100);
    // Kind 0's records come first, so its seventh is at position 6. Of its 8 only 100 - 95 = 5
    // were needed. The 17 records are 7 + 7 + 2 + 1.
    EXPECT_EQ(meter.SummarizeB(6).Amount, 5);
    EXPECT_EQ(meter.SumCountsB(), 17);
}

TEST_F(MeterFixture, ThreeSecondsWithoutAGainLoseTheStep) {
    SetIndex(3);
    Gains(1, 3);
    meter.Update(false, false, 2.5f);
    EXPECT_EQ(meter.SumCountsA(), 3);
    // SetTimer gives the time left, so 0.02 s is enough to run it out while staying well under one
    // 0.08 s animation frame.
    meter.SetTimer(0.01f);
    meter.Update(false, false, 0.02f);
    EXPECT_EQ(meter.SumCountsA(), 0);
    EXPECT_EQ(meter.SumCountsB(), 3);
    EXPECT_EQ(meter.GetLastTotal(), Gain(0) + Gain(1) + Gain(2));
    EXPECT_EQ(meter.GetDropPhase(), 1);
    EXPECT_EQ(Index(), 3);
    // The drop animation runs 1 to 6 and back to idle, one frame each 0.08 s.
    std::vector<std::int32_t> phases;
    for (int step = 0; step < 6; ++step) {
        meter.Update(false, false, 0.08f);
        phases.push_back(meter.GetDropPhase());
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 0}));
}

TEST_F(MeterFixture, OptionFiveSlowsOrHoldsTheTimer) {
    struct Case {
        bool option5, slowed, hold;
        float used;
    };
    // Holding works only together with slowing, and neither has an effect without option 5. Slowed
    // alone, one second uses 0.75 s of the step.
    const Case cases[] = {
        {true, true, true, 0.0f},   {true, true, false, 0.75f}, {true, false, true, 1.0f},
        {false, true, true, 1.0f},  {false, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        profile.UnlockedOptions = profile.EnabledOptions = Option(2) | (c.option5 ? Option(5) : 0u);
        meter.SetTimer(ModifierRegistry::StepTime);
        meter.Update(c.slowed, c.hold, 1.0f);
        EXPECT_FLOAT_EQ(Used(), c.used) << c.option5 << c.slowed << c.hold;
    }
}

TEST_F(MeterFixture, AtTheCapGainsDoNothingAndATimeoutOnlyClears) {
    SetIndex(14);
    Gains(0, 2);
    // Lifted to the cap from outside (a pickup, say) while the step still holds its gains.
    SetIndex(15);
    // Index 15 is the cap without run flag 6: no requirement lies ahead, so entry A is 0, and the
    // factor reads 1 although the gains' timer still runs.
    EXPECT_EQ(meter.GetFloorEntryA(), 0);
    EXPECT_EQ(meter.GetFloorEntryB(), Requirement(14));
    EXPECT_EQ(meter.GetRemainingFloorFactor(), 1.0f);
    meter.RegisterGain(1, false);
    EXPECT_EQ(meter.SumCountsA(), 2);
    meter.Update(false, false, 3.0f);
    EXPECT_EQ(meter.SumCountsA(), 0);
    EXPECT_EQ(meter.SumCountsB(), 0) << "no swap at the cap";
    EXPECT_EQ(meter.GetDropPhase(), 0);

    // Run flag 6 moves the cap to 20.
    profile.RunFlags = std::uint64_t{1} << 6;
    // The index is still 15, now below the cap, so this gain counts; the same call at 20 is
    // ignored again.
    meter.RegisterGain(1, false);
    EXPECT_EQ(meter.SumCountsA(), 1);
    SetIndex(20);
    meter.RegisterGain(1, false);
    EXPECT_EQ(meter.SumCountsA(), 1);
}

TEST_F(MeterFixture, AdvancingStopsAtTheCap) {
    SetIndex(12);
    Gains(3, 2);
    meter.AdvanceFloors(5);
    EXPECT_EQ(Index(), 15);
    EXPECT_EQ(meter.SumCountsB(), 2);
    EXPECT_EQ(meter.GetLevelUpPhase(), 1);
    // Clears the phase left by the first advance, so a 0 after the second shows that it started
    // none.
    meter.ResetPhases();
    meter.AdvanceFloors(5);
    EXPECT_EQ(Index(), 15);
    EXPECT_EQ(meter.GetLevelUpPhase(), 0) << "nothing to advance";
    SetIndex(0);
    meter.AdvanceFloors(5);
    EXPECT_EQ(Index(), 5);
}

TEST_F(MeterFixture, AHitHalvesTheIndex) {
    struct Case {
        bool flag6;
        std::int32_t from, to;
    };
    // Halving rounds up, 7 to 4 and 15 to 8, except that 1 falls to 0. With run flag 6 the result
    // is at least 5: 8 gives 5 instead of 4, and 0 is raised to 5.
    const Case cases[] = {
        {false, 7, 4}, {false, 1, 0}, {false, 0, 0}, {false, 2, 1}, {false, 15, 8}, {false, 9, 5},
        {true, 20, 10}, {true, 12, 6}, {true, 8, 5}, {true, 0, 5},
    };
    for (const Case& c : cases) {
        profile.RunFlags = c.flag6 ? std::uint64_t{1} << 6 : 0;
        SetIndex(c.from);
        // The timer has to be running before the hit, or a factor of 1 afterwards would prove
        // nothing.
        meter.SetTimer(2.0f);
        meter.ReplanFromCurrentFloor();
        EXPECT_EQ(Index(), c.to) << c.from << (c.flag6 ? " with flag 6" : "");
        EXPECT_EQ(meter.GetPulsePhase(), 1);
        EXPECT_EQ(meter.GetRemainingFloorFactor(), 1.0f) << "the timer is stopped";
    }
}

TEST_F(MeterFixture, AHitKeepsTheStepsGainsAsThePreviousOnes) {
    SetIndex(5);
    Gains(2, 3);
    meter.ReplanFromCurrentFloor();
    EXPECT_EQ(meter.SumCountsA(), 0);
    EXPECT_EQ(meter.SumCountsB(), 3);
    EXPECT_EQ(meter.GetLastTotal(), Gain(0) + Gain(1) + Gain(2));
    // The pulse runs 1 to 3 and back to idle.
    std::vector<std::int32_t> phases;
    for (int step = 0; step < 3; ++step) {
        meter.Update(false, false, 0.08f);
        phases.push_back(meter.GetPulsePhase());
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{2, 3, 0}));
}

// Reaching the cap plays the level-up, then starts the cap phase, which a hit turns into the
// requirement of the index it lands on.
TEST_F(MeterFixture, TheLevelUpWaitsForTheGainsThenReachesTheCap) {
    SetIndex(14);
    // A kind adds at most ten gains to a step, so several kinds are needed here. Gains left over
    // once index 15 is reached are ignored at the cap.
    Gains(0, 10);
    Gains(1, 10);
    Gains(2, 10);
    ASSERT_EQ(Index(), 15);
    ASSERT_EQ(meter.GetLevelUpPhase(), 1);
    // The finished step's records still play their three frames.
    meter.Update(false, false, 0.05f);
    meter.Update(false, false, 0.05f);
    EXPECT_EQ(meter.GetLevelUpPhase(), 1);
    meter.Update(false, false, 0.05f);
    EXPECT_EQ(meter.GetLevelUpPhase(), 2);
    meter.Update(false, false, 0.05f);
    EXPECT_EQ(meter.GetLevelUpPhase(), 3) << "0.05 + 0.05 passes one phase frame";
    EXPECT_EQ(meter.GetCapPhase(), 1);
    meter.Update(false, false, 0.08f);
    EXPECT_EQ(meter.GetLevelUpPhase(), 4);
    EXPECT_EQ(meter.GetCapPhase(), 2);
    meter.Update(false, false, 0.08f);
    EXPECT_EQ(meter.GetLevelUpPhase(), 0);
    EXPECT_EQ(meter.GetCapPhase(), 3);
    // Twelve frames lead from 3 to 15; the other eight steps show that the phase neither wraps nor
    // returns to idle.
    for (int step = 0; step < 20; ++step) {
        meter.Update(false, false, 0.08f);
    }
    EXPECT_EQ(meter.GetCapPhase(), 15) << "stays at its last frame";

    // The hit takes 15 to 8. The hit at index 5 above reported the sum of its gains; this one
    // reports the new index's requirement.
    meter.ReplanFromCurrentFloor();
    EXPECT_EQ(Index(), 8);
    EXPECT_EQ(meter.GetLastTotal(), Requirement(8));
    EXPECT_EQ(meter.GetCapPhase(), 0);
}

TEST(GainRecordAnimation, FramesStepEveryTwentiethOfASecond) {
    GainRecord record{1, 5, false, 1, 0.0f};
    std::vector<std::int32_t> frames;
    // The fourth step shows that frame 0 is final: a finished record does not start again.
    for (int step = 0; step < 4; ++step) {
        record.Update(0.05f);
        frames.push_back(record.Frame);
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{2, 3, 0, 0}));
    // A long step still moves one frame.
    GainRecord slow{0, 5, false, 1, 0.0f};
    slow.Update(1.0f);
    EXPECT_EQ(slow.Frame, 2);
}

}  // namespace
}  // namespace game
