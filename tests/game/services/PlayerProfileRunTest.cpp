/*
 * Tests the life of a run in PlayerProfile: BeginRun resets the run and makes its random draws,
 * stage completions and tallies are counted along the way, and RecordRunEnd books scores, mode
 * records, achievements and the carried flag. What the end of one run leaves behind steers the
 * next start and the dialogue lines about the last run, so several tests set those fields by hand
 * instead of playing through. Random results are checked against a replay generator taken just
 * before the call, which repeats the draws of the shared source. Loops over cases work on one
 * fixture, so each pass must reset whatever the previous one changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RunProfileFixture.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TinyMt32Generator.h"

namespace game {
namespace {

using Achievements = std::vector<std::int32_t>;
using Scores = std::array<float, 5>;

// A scripted start of a counted run with three drawn slot items. The draws are the seed of the run,
// its random factor, its random pick, then one for each slot item; the values are checked in, so a
// change in the order or number of draws shows here.
TEST_F(RunProfileTest, ScriptedRunStartMakesItsDrawsInOrder) {
    Reseed(777);
    // Together with the unlocked items this gives a start with weapon 20 and three drawn slot
    // items. The reset test below, which does not set the flag, expects weapon 16.
    profile.SlotBonusFlag = true;
    profile.SecondaryFlags.fill(true);
    // Must come after the reseed and before BeginRun, so that both sides start from the same
    // generator state.
    TinyMt32Generator replay = Replay();

    profile.BeginRun(true);

    EXPECT_EQ(profile.RunSeed, replay.Next());
    // The factor is 0.3 + 0.4 x draw, worked out in double precision from single-precision
    // constants and rounded once at the end. Computing it in float could differ in the last bit
    // and fail the exact comparison.
    EXPECT_EQ(profile.RunRandomFactor,
              static_cast<float>(static_cast<double>(replay.NextFloat()) * static_cast<double>(0.4f) +
                                 static_cast<double>(0.3f)));
    // The draw is an index into five permitted values, not the pick itself: 1 and 4 cannot come
    // up.
    EXPECT_EQ(profile.RunRandomPick,
              (std::array<std::int32_t, 5>{0, 2, 3, 5, 6})[static_cast<std::size_t>(replay.NextBelow(5))]);
    // Each slot item: a drawn g, then the ids 2..9 tried from two places after g, the first not yet
    // held (every item is unlocked here).
    std::array<std::int32_t, 3> slots{};
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const std::int32_t g = replay.NextInRange(2, 10);
        // Stops at the first id that fits. Slots not yet drawn still hold 0, which cannot match a
        // candidate, since candidates start at 2.
        for (std::int32_t i = 0; i < 8 && slots[k] == 0; ++i) {
            const std::int32_t candidate = 2 + (g + i) % 8;
            if (std::find(slots.begin(), slots.end(), candidate) == slots.end()) {
                slots[k] = candidate;
            }
        }
    }
    const std::array<std::int32_t, 3> drawn{profile.SlotId0, profile.SlotId1, profile.SlotId2};
    EXPECT_EQ(drawn, slots);
    // One more draw on each side: they agree only if BeginRun made exactly as many draws as the
    // replay.
    EXPECT_EQ(RandomSource::Instance().Next(), replay.Next());

    // The replay runs on the same generator class, so a change in the generator would shift both
    // sides alike. These fixed values would still catch it.
    EXPECT_EQ(profile.RunSeed, 319262379);
    EXPECT_EQ(profile.RunRandomFactor, 0.570232332f);
    EXPECT_EQ(profile.RunRandomPick, 6);
    EXPECT_EQ(profile.SlotKind, 20);
    // These ids come from the draws g = 9, 8 and 6: 2 + 9 % 8 = 3, 2 + 8 % 8 = 2 and 2 + 6 % 8 =
    // 8. None was already held, so no candidate was skipped.
    EXPECT_EQ(drawn, (std::array<std::int32_t, 3>{3, 2, 8}));
    EXPECT_EQ(profile.RunCount, 1u);
}

TEST_F(RunProfileTest, RunStartResetsTheRunAndDerivesMaximumHealth) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> options;
        bool selections;
        std::int32_t selection5;
        std::int32_t maxHealth;
    };
    // The maximum starts at 7; option 16 adds 1 and option 17 another 2. Selection 5 replaces the
    // result instead of adding to it, giving 3 or 1 even with both options bought, but only while
    // selections are active.
    const Case cases[] = {
        {"plain", {}, false, 0, 7},
        {"option 16", {16}, false, 0, 8},
        {"options 16 and 17", {16, 17}, false, 0, 10},
        {"selection 5 = 1", {16, 17}, true, 1, 3},
        {"selection 5 = 2", {}, true, 2, 1},
        {"selection 5 = 1 without selections", {}, false, 1, 7},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, so the loop calls it again to give each case a
        // new profile. Without it, options unlocked by one case would still count in the next, and
        // RunCount would not be 1.
        SetUp();
        for (const std::int32_t option : c.options) {
            Unlock(option);
        }
        profile.SelectionsActive = c.selections;
        profile.OptionSelection5 = c.selection5;
        // From here on the run fields get leftovers that differ from the values expected below, so
        // that a field BeginRun fails to reset shows up.
        profile.Health = 1;
        profile.GuardPoints = 2;
        profile.Currency = 900;
        profile.FloorNumber = 3;
        profile.StatLevel4 = 12;
        profile.RunFlags = 0x1234;
        profile.RunFlagLevels[3] = 2;
        profile.LevelEntries[0] = 2;
        profile.RunTally4 = 5;
        profile.RunChoice = 1;
        profile.ProgressStage = 0;
        profile.RunEnded = true;

        profile.BeginRun(true);

        EXPECT_EQ(profile.MaxHealth, c.maxHealth) << c.name;
        EXPECT_EQ(profile.Health, c.maxHealth) << c.name;
        EXPECT_EQ(profile.GuardPoints, 0) << c.name;
        EXPECT_EQ(profile.GuardCapacity, 3) << c.name;
        EXPECT_EQ(profile.Currency, 0) << c.name;
        EXPECT_EQ(profile.FloorNumber, 1) << c.name;
        EXPECT_EQ(profile.StatLevel0, 10) << c.name;
        EXPECT_EQ(profile.StatLevel4, 0) << c.name;
        EXPECT_EQ(profile.SlotKind, 16) << c.name;
        EXPECT_EQ(profile.RunFlags, 0u) << c.name;
        EXPECT_EQ(profile.RunFlagLevels, std::vector<std::int32_t>(45, -1)) << c.name;
        EXPECT_EQ(profile.LevelEntries, std::vector<std::uint32_t>(26, 0u)) << c.name;
        EXPECT_EQ(profile.RunTally4, 0) << c.name;
        EXPECT_EQ(profile.RunChoice, 3) << c.name;
        EXPECT_EQ(profile.ProgressStage, 1) << c.name;
        EXPECT_FALSE(profile.RunEnded) << c.name;
        EXPECT_EQ(profile.RunCount, 1u) << c.name;
        EXPECT_GE(profile.RunRandomFactor, 0.3f) << c.name;
        EXPECT_LE(profile.RunRandomFactor, 0.7f) << c.name;
    }
}

// RunCount rises only when the run is counted and GameMode is 0: the uncounted start and the
// counted one in mode 2 both leave it at 0. The uncounted start also keeps LastRunOutcome, which
// has been cleared by the time the mode 0 run has started.
TEST_F(RunProfileTest, RunStartCountsOnlyCountedRunsOfStageZero) {
    profile.LastRunOutcome = 5;
    profile.BeginRun(false);
    EXPECT_EQ(profile.RunCount, 0u);
    EXPECT_EQ(profile.LastRunOutcome, 5);
    profile.GameMode = 2;
    profile.BeginRun(true);
    EXPECT_EQ(profile.RunCount, 0u);
    profile.GameMode = 0;
    profile.BeginRun(true);
    EXPECT_EQ(profile.RunCount, 1u);
    EXPECT_EQ(profile.LastRunOutcome, 0);
    EXPECT_FALSE(profile.ModeOnePlayed());
    // A run started between runs opens that area for good.
    profile.GameMode = 1;
    profile.BeginRun(true);
    EXPECT_EQ(profile.RunCount, 1u);
    EXPECT_TRUE(profile.ModeOnePlayed());
}

// The previous run's currencies are read before the run start clears them.
TEST_F(RunProfileTest, RunStartAfterARunReadsTheLeftCurrencies) {
    Unlock(20);
    profile.GameMode = 1;
    profile.RunEnded = true;
    profile.BonusCurrency = 1000;
    profile.Currency = 1700;
    profile.BeginRun(true);
    EXPECT_EQ(profile.EventValue, 2);
    EXPECT_TRUE(profile.LastRunFlag);
    EXPECT_EQ(profile.BonusCurrency, 0);

    // Not after a run end, or not between runs: no last-run flag.
    profile.EventValue = 9;
    profile.BeginRun(true);
    EXPECT_FALSE(profile.LastRunFlag);
    EXPECT_EQ(profile.EventValue, 9);
}

// Option 4 gives 500 bonus currency and option 2 a start on floor 2. Unlocks add up over the test,
// so at the last start both are bought, and mode 1 alone keeps them from applying.
TEST_F(RunProfileTest, StartCurrencyAndFloorOptions) {
    Unlock(4);
    profile.BeginRun(true);
    EXPECT_EQ(profile.BonusCurrency, 500);
    EXPECT_EQ(profile.FloorNumber, 1);
    Unlock(2);
    profile.BeginRun(true);
    EXPECT_EQ(profile.FloorNumber, 2);
    EXPECT_EQ(profile.FloorCycle, 0);
    // Not between runs.
    profile.GameMode = 1;
    profile.BeginRun(true);
    EXPECT_EQ(profile.BonusCurrency, 0);
    EXPECT_EQ(profile.FloorNumber, 1);
}

TEST_F(RunProfileTest, CompletionTexts) {
    // Empties the discovery records and their order lists together, so the first texts are built
    // from nothing and the discovery total is 0 as well.
    for (std::vector<std::int32_t>* array :
         {&profile.DiscoveryGroup0, &profile.DiscoveryGroup1, &profile.DiscoveryGroup2, &profile.DiscoveryTemplates,
          &profile.DiscoveryOrder0, &profile.DiscoveryOrder1, &profile.DiscoveryOrder2,
          &profile.DiscoveryTemplateOrder}) {
        array->clear();
    }
    profile.BeginRun(false);
    EXPECT_EQ(profile.CollectibleText, "0 / 15");
    EXPECT_EQ(profile.DiscoveryText, "0 / 0");
    EXPECT_EQ(profile.AchievementText, "0 / 42");
    EXPECT_EQ(profile.CompletionText, "0%");

    // Three bits are set, so three collectibles count.
    profile.CollectibleBits = 0b10101;
    // An entry counts as discovered at value 2: one in the first group, one in the second, none in
    // the third and both templates make 4. The total counts order entries that are not -1: 3 + 1 +
    // 1 + 2 = 7.
    profile.DiscoveryGroup0 = {2, 1, 0};
    profile.DiscoveryOrder0 = {0, 1, 2};
    profile.DiscoveryGroup1 = {2};
    profile.DiscoveryOrder1 = {0};
    // A category that no record fills does not count toward the total.
    profile.DiscoveryGroup2 = {0, 0};
    profile.DiscoveryOrder2 = {1, -1};
    profile.DiscoveryTemplates = {2, 2};
    profile.DiscoveryTemplateOrder = {0, 1};
    for (const std::int32_t n : {0, 5, 9, 40, 41}) {
        profile.Achievements[static_cast<std::size_t>(n)] = true;
    }
    profile.BeginRun(false);
    EXPECT_EQ(profile.CollectibleText, "3 / 15");
    EXPECT_EQ(profile.DiscoveryText, "4 / 7");
    EXPECT_EQ(profile.AchievementText, "5 / 42");
    // 100 x 12 / 64 = 18.75.
    EXPECT_EQ(profile.CompletionText, "18%");
}

// Assistance comes on for a slight rise in the recent scores, while a steep rise or no scores at
// all leave it off. Every other condition must hold too: the case rows after "steep" break one at
// a time, except the last, which shows that mode 3 qualifies just as mode 0 does.
TEST_F(RunProfileTest, TrendTestSwitchesTheAssistanceOn) {
    struct Case {
        const char* name;
        Scores scores;
        std::int32_t trendRunCount;
        bool counted;
        bool talkDone;
        std::int32_t mode;
        bool selections;
        bool assist;
    };
    const Scores rising{0, 10, 20, 30, 40};
    const Case cases[] = {
        // Sk 10, Ss 100, Sks 300, Sss 3000: t = (1500 - 1000) / (15000 - 100) = 0.0336.
        {"the example", rising, 3, true, true, 0, false, true},
        {"all zero", {0, 0, 0, 0, 0}, 3, true, true, 0, false, false},
        // Sk 3, Ss 3, Sks 5, Sss 5: t = (25 - 9) / (25 - 9) = 1.
        {"steep", {0, 0, 0, 1, 2}, 3, true, true, 0, false, false},
        {"too few run ends", rising, 2, true, true, 0, false, false},
        {"uncounted", rising, 3, false, true, 0, false, false},
        {"first talk not done", rising, 3, true, false, 0, false, false},
        {"between runs", rising, 3, true, true, 1, false, false},
        {"selections active", rising, 3, true, true, 0, true, false},
        {"stage 3", rising, 5, true, true, 3, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        profile.RecentRunScores = c.scores;
        profile.TrendRunCount = c.trendRunCount;
        if (c.talkDone) {
            profile.MarkFirstTalkDone();
        }
        profile.GameMode = c.mode;
        profile.SelectionsActive = c.selections;
        // Both flags start as true, so the cases that expect false prove that BeginRun turns
        // assistance off and does not merely fail to turn it on.
        profile.AssistActive = profile.AssistNoticePending = true;

        profile.BeginRun(c.counted);

        EXPECT_EQ(profile.AssistActive, c.assist) << c.name;
        EXPECT_EQ(profile.AssistNoticePending, c.assist) << c.name;
        // Switching on sets the count to -1, which is below the needed 3, so a start right
        // afterwards does not pass the test again. RecordRunEnd then moves it from -1 to 0, as the
        // next test shows.
        EXPECT_EQ(profile.TrendRunCount, c.assist ? -1 : c.trendRunCount) << c.name;
    }
}

TEST_F(RunProfileTest, RunEndShiftsTheScoresAndBooksTheTotals) {
    // The oldest score, 1, drops out at the front and the score of this run goes in at the back.
    profile.RecentRunScores = {1, 2, 3, 4, 5};
    profile.RunScore = 9.5f;
    // The times are exact in binary, so their sum can be compared for equality.
    profile.RunTime = 61.25f;
    profile.TotalRunTime = 100.0;
    profile.TrendRunCount = -1;
    profile.CarriedRunFlag = 1u << 4;
    profile.RecordRunEnd();
    EXPECT_EQ(profile.RecentRunScores, (Scores{2, 3, 4, 5, 9.5f}));
    EXPECT_EQ(profile.TotalRunTime, 161.25);
    EXPECT_EQ(profile.TrendRunCount, 0);
    EXPECT_TRUE(profile.RunEnded);
    // Option 23 is not active: nothing is carried.
    EXPECT_EQ(profile.CarriedRunFlag, 0u);
}

TEST_F(RunProfileTest, RunEndCarriesOneHeldFlagFromARandomStart) {
    Unlock(23);
    struct Case {
        std::vector<std::int32_t> held;
        bool draws;
    };
    // Flags 14, 39 and 41 are not carried, yet they count toward the three that must be held: {3,
    // 14, 30} draws. With {14, 39, 41} the draw is made as well, but nothing is found and the
    // carried flag ends as 0.
    const Case cases[] = {
        {{3, 14, 30}, true},
        {{0, 22, 44}, true},
        {{14, 39, 41, 7}, true},
        // Only flags that are never carried.
        {{14, 39, 41}, true},
        // Fewer than three flags: no draw.
        {{3, 30}, false},
    };
    for (const Case& c : cases) {
        profile.RunFlags = 0;
        for (const std::int32_t flag : c.held) {
            Hold(flag);
        }
        // Taken anew for each case, because the earlier cases have moved the shared source on.
        TinyMt32Generator replay = Replay();
        std::uint64_t expected = 0;
        if (c.draws) {
            // The search starts at r, goes upward and wraps after 44. With 3, 14 and 30 held, r =
            // 10 passes over 14 and gives 30, while r = 31 wraps round and gives 3.
            const std::int32_t r = replay.NextBelow(45);
            for (std::int32_t k = 0; k < 45 && expected == 0; ++k) {
                const std::int32_t b = (r + k) % 45;
                if (((profile.RunFlags >> b) & 1u) != 0 && b != 14 && b != 39 && b != 41) {
                    expected = std::uint64_t{1} << b;
                }
            }
        }
        profile.RecordRunEnd();
        EXPECT_EQ(profile.CarriedRunFlag, expected) << c.held.size();
        // Shows that the call made one draw when three or more flags were held, and none for two.
        EXPECT_EQ(RandomSource::Instance().Next(), replay.Next()) << c.held.size();
    }
}

TEST_F(RunProfileTest, DefeatAdjustsTheModeRecords) {
    using Records = std::array<std::int32_t, 5>;
    struct Case {
        std::int32_t mode;
        Records before;
        bool switchOn;
        bool selections;
        Records after;
    };
    // A defeat in a later mode raises the records of the earlier ones and lowers its own: in mode
    // 2 record 0 goes up and record 1 down. Records stay within -4 and 1 here: in the mode 6 row
    // the 1 is not raised, and in mode 0 a -4 is not lowered. Mode 7 raises the first four and
    // leaves the last. With the switch off or selections active nothing moves.
    const Case cases[] = {
        {2, {0, 0, 0, 0, 0}, true, false, {1, -1, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0}, true, false, {-1, 0, 0, 0, 0}},
        {7, {0, 0, 0, 0, 0}, true, false, {1, 1, 1, 1, 0}},
        {6, {-4, -4, -4, 1, -3}, true, false, {-3, -3, -3, 1, -4}},
        {0, {-4, 0, 0, 0, 0}, true, false, {-4, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0}, false, false, {0, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0}, true, true, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        settings.SetScaledAmountAlt(c.switchOn);
        profile.SelectionsActive = c.selections;
        profile.GameMode = c.mode;
        profile.ModeRecord0 = c.before[0];
        profile.ModeRecord1 = c.before[1];
        profile.ModeRecord2 = c.before[2];
        profile.ModeRecord3 = c.before[3];
        profile.ModeRecord4 = c.before[4];
        profile.SetRunEnd(RunEndRecord{1, 0, nullptr});
        // Cleared after SetRunEnd, so that the check below sees only what RecordRunEnd itself
        // grants.
        profile.Achievements.fill(false);

        profile.RecordRunEnd();

        EXPECT_EQ((Records{profile.ModeRecord0, profile.ModeRecord1, profile.ModeRecord2, profile.ModeRecord3,
                           profile.ModeRecord4}),
                  c.after)
            << c.mode;
        EXPECT_EQ(Held(), Achievements{}) << c.mode;
    }
}

TEST_F(RunProfileTest, CompletedRunGrantsItsAchievements) {
    struct Case {
        const char* name;
        bool tallyMatch;
        bool conditionA;
        bool conditionB;
        std::int32_t choice;
        bool selections;
        std::int32_t score;
        Achievements granted;
    };
    // The first row meets every grant condition that needs no selections: equal tallies, both run
    // conditions false and choice 0. Choices 1 and 2 each have an achievement of their own and 3
    // has none. The option score grants 40 from 3 and 41 as well at 5; a score of 2 is not enough.
    const Case cases[] = {
        {"everything", true, false, false, 0, false, 0, {30, 34, 35, 36}},
        {"conditions met", false, true, true, 3, false, 0, {}},
        {"choice 1", false, true, true, 1, false, 0, {37}},
        {"choice 2", false, true, true, 2, false, 0, {38}},
        {"score 3", false, true, true, 3, true, 3, {40}},
        {"score 5", false, true, true, 3, true, 5, {40, 41}},
        {"score 2", false, true, true, 3, true, 2, {}},
    };
    for (const Case& c : cases) {
        profile.Achievements.fill(false);
        // A default record stands for a completed run; the defeat test uses kind 1 instead.
        profile.RunEnd = RunEndRecord{};
        profile.RunTally3 = 4;
        profile.RunTally4 = c.tallyMatch ? 4 : 5;
        profile.RunConditionA = c.conditionA;
        profile.RunConditionB = c.conditionB;
        profile.RunChoice = c.choice;
        profile.SelectionsActive = c.selections;
        // Selection 0 (1 by default) plus selections worth the rest.
        profile.OptionSelection0 = c.score >= 1 ? 1 : 0;
        // The wanted score is built from the first three selections: 2 is 1 + 1, 3 is 1 + 2 and 5
        // is 1 + 2 + 2.
        profile.OptionSelection1 = c.score >= 3 ? 2 : (c.score == 2 ? 1 : 0);
        profile.OptionSelection2 = c.score >= 5 ? 2 : 0;
        profile.RecordRunEnd();
        EXPECT_EQ(Held(), c.granted) << c.name;
    }
}

// A completed run raises each record below 1 by one, so -2 becomes -1 and 0 becomes 1, and leaves
// 1 and 3 alone. Unlike a defeat it lowers none.
TEST_F(RunProfileTest, CompletedRunRaisesTheLowModeRecordsWhenSwitchedOn) {
    settings.SetScaledAmountAlt(true);
    profile.ModeRecord0 = -2;
    profile.ModeRecord1 = 0;
    profile.ModeRecord2 = 1;
    profile.ModeRecord3 = -4;
    profile.ModeRecord4 = 3;
    profile.RecordRunEnd();
    EXPECT_EQ((std::array<std::int32_t, 5>{profile.ModeRecord0, profile.ModeRecord1, profile.ModeRecord2,
                                           profile.ModeRecord3, profile.ModeRecord4}),
              (std::array<std::int32_t, 5>{-1, 1, 1, -3, 3}));
}

TEST_F(RunProfileTest, StageCompletionGrantsTheStageAchievement) {
    struct Case {
        std::int32_t mode;
        std::int32_t room;
        Achievements granted;
    };
    // In mode 7 the room decides between two achievements. Modes 1, 4 and 8 grant none, even with
    // room 29, yet the stage is still counted in both totals.
    const Case cases[] = {
        {0, 0, {9}},   {2, 0, {10}},  {3, 0, {11}}, {5, 0, {20}}, {6, 0, {26}},
        {7, 28, {32}}, {7, 29, {33}}, {1, 29, {}},  {4, 0, {}},   {8, 0, {}},
    };
    for (const Case& c : cases) {
        profile.Achievements.fill(false);
        profile.GameMode = c.mode;
        // SetRunEnd also sets both achievement blocks, which keeps 18 and 19 out of the lists
        // expected here.
        profile.SetRunEnd(RunEndRecord{});
        profile.PlanCounter = 50;
        // 200 lies outside the 30 to 119 of a new plan, so a threshold within that range proves it
        // was set again.
        profile.PlanThreshold = 200;
        // The counters run on from case to case, so each pass compares with its own starting
        // value.
        const std::uint32_t stages = profile.StatTotal0;
        const std::int32_t tally = profile.RunTally0;
        profile.CheckModeAchievements(c.room);
        EXPECT_EQ(Held(), c.granted) << c.mode << " " << c.room;
        EXPECT_EQ(profile.StatTotal0, stages + 1) << c.mode;
        EXPECT_EQ(profile.RunTally0, tally + 1) << c.mode;
        // The secret room of the last stage starts a new plan.
        const bool newPlan = c.mode == 7 && c.room == 29;
        EXPECT_EQ(profile.PlanCounter, newPlan ? 0 : 50) << c.mode;
        if (newPlan) {
            EXPECT_GE(profile.PlanThreshold, 30);
            EXPECT_LE(profile.PlanThreshold, 119);
        }
    }
}

TEST_F(RunProfileTest, StageCompletionWithoutHitsAndCapacityRaise) {
    profile.AchievementBlockA = profile.AchievementBlockB = false;
    profile.GameMode = 4;
    profile.CheckModeAchievements(0);
    // The introduction never earns the first of the two; the second needs its block cleared.
    EXPECT_EQ(Held(), (Achievements{19}));

    profile.Achievements.fill(false);
    profile.GameMode = 6;
    // Sets both blocks again. Clearing only the first then earns 18 but not 19, next to 26 for
    // mode 6 itself.
    profile.SetRunEnd(RunEndRecord{});
    profile.ClearAchievementBlockA();
    profile.CheckModeAchievements(0);
    EXPECT_EQ(Held(), (Achievements{18, 26}));
    EXPECT_EQ(profile.UpgradeCapacity, 7);

    // Completing mode 6 lifts the capacity to 7 but must not lower a higher one, so 8 stays. Mode
    // 5 leaves it alone.
    profile.UpgradeCapacity = 8;
    profile.CheckModeAchievements(0);
    EXPECT_EQ(profile.UpgradeCapacity, 8);
    profile.GameMode = 5;
    profile.UpgradeCapacity = 6;
    profile.CheckModeAchievements(0);
    EXPECT_EQ(profile.UpgradeCapacity, 6);
}

// Ending a run does more than store the record: it sets both achievement blocks and zeroes the
// streak. The source pointer is kept as given.
TEST_F(RunProfileTest, RunEndRecordAndScore) {
    profile.StreakCount = 6;
    profile.SetRunEnd(RunEndRecord{4, 2, &profile});
    EXPECT_EQ(profile.RunEnd.Kind, 4);
    EXPECT_EQ(profile.RunEnd.Variant, 2);
    EXPECT_EQ(profile.RunEnd.Source, &profile);
    EXPECT_TRUE(profile.AchievementBlockA);
    EXPECT_TRUE(profile.AchievementBlockB);
    EXPECT_EQ(profile.StreakCount, 0);

    profile.AddRunScore(2.5f);
    EXPECT_EQ(profile.RunScore, 2.5f);
    // Flag 7 scales what is added from now on, not the score already there: 2.5 + 1.3333 gives
    // about 3.8333, whereas scaling the whole sum would give about 4.6667.
    Hold(7);
    profile.AddRunScore(1.0f);
    // 4/3 as a single-precision value, the sum taken in double precision.
    EXPECT_EQ(profile.RunScore, static_cast<float>(2.5 + 1.3333333730697632));
}

TEST_F(RunProfileTest, TalliesStandStillOutsideRuns) {
    for (const std::int32_t mode : {0, 1, 4, 7}) {
        profile.GameMode = mode;
        const std::int32_t tally3 = profile.RunTally3;
        const std::uint32_t total3 = profile.StatTotal3;
        const std::int32_t tally4 = profile.RunTally4;
        profile.IncrementTally3();
        profile.AddTally4(3);
        // Modes 1 and 4 do not count as runs. There the tallies of the run and the lasting total
        // must both stay put.
        const bool counts = mode != 1 && mode != 4;
        EXPECT_EQ(profile.RunTally3, tally3 + (counts ? 1 : 0)) << mode;
        EXPECT_EQ(profile.StatTotal3, total3 + (counts ? 1u : 0u)) << mode;
        EXPECT_EQ(profile.RunTally4, tally4 + (counts ? 3 : 0)) << mode;
    }
    // Tally 5 is the exception: it counts in mode 1 too and moves three counters together.
    profile.GameMode = 1;
    profile.IncrementTally5();
    EXPECT_EQ(profile.RunCounterB, 1);
    EXPECT_EQ(profile.StatTotal4, 1u);
    EXPECT_EQ(profile.RunTally5, 1);
}

TEST_F(RunProfileTest, OptionSelectionsCycleAndScore) {
    struct Case {
        std::int32_t slot;
        std::int32_t from;
        std::int32_t to;
    };
    // Slots 1 and 3 step through 0, 1 and 2, slot 8 through 0 and 1, and slot 0 returns from 1 to
    // 0. A stored value beyond the range, such as 7 in slot 6 or 5 in slot 10, goes back to 0
    // instead of counting on.
    const Case cases[] = {
        {3, 2, 0}, {3, 0, 1}, {1, 1, 2}, {6, 7, 0}, {8, 1, 0}, {8, 0, 1}, {0, 1, 0}, {10, 5, 0},
    };
    for (const Case& c : cases) {
        profile.OptionSelection0 = profile.OptionSelection1 = profile.OptionSelection3 = 0;
        profile.OptionSelection6 = profile.OptionSelection8 = profile.OptionSelection10 = 0;
        // Lets the slot number of a case pick the member, so the start value is written without
        // going through the profile's own slot lookup.
        std::int32_t* selections[] = {&profile.OptionSelection0, &profile.OptionSelection1, &profile.OptionSelection2,
                                      &profile.OptionSelection3, &profile.OptionSelection4, &profile.OptionSelection5,
                                      &profile.OptionSelection6, &profile.OptionSelection7, &profile.OptionSelection8,
                                      &profile.OptionSelection9, &profile.OptionSelection10};
        *selections[c.slot] = c.from;
        EXPECT_EQ(profile.CycleOptionSelection(c.slot), c.to) << c.slot << " from " << c.from;
        EXPECT_EQ(profile.GetOptionSelection(c.slot), c.to) << c.slot;
    }
    const std::int32_t before = profile.GetOptionSelection(10);
    // A slot number outside 0 to 10 gives 0 and must not touch a neighbour, which is why slot 10
    // is compared before and after.
    EXPECT_EQ(profile.CycleOptionSelection(11), 0);
    EXPECT_EQ(profile.CycleOptionSelection(-1), 0);
    EXPECT_EQ(profile.GetOptionSelection(11), 0);
    EXPECT_EQ(profile.GetOptionSelection(10), before);

    profile.OptionSelection0 = 1;
    profile.OptionSelection1 = 2;
    profile.OptionSelection2 = 1;
    profile.OptionSelection3 = profile.OptionSelection4 = profile.OptionSelection5 = profile.OptionSelection6 = 0;
    profile.OptionSelection7 = 1;
    profile.OptionSelection8 = 2;
    profile.OptionSelection9 = profile.OptionSelection10 = 0;
    // 1 + 2 + 1 for the first seven, 1 for selection 7; a 2 among the last four counts nothing.
    EXPECT_EQ(profile.ComputeOptionScore(), 5);

    // The best score is updated only while selections are active: 5 beats 4, but the first call
    // ignores it. Once selection 1 is 0 the score drops to 3, and the best stays at 5.
    profile.BestOptionScore = 4;
    profile.UpdateBestOptionScore();
    EXPECT_EQ(profile.BestOptionScore, 4);
    profile.SelectionsActive = true;
    profile.UpdateBestOptionScore();
    EXPECT_EQ(profile.BestOptionScore, 5);
    profile.OptionSelection1 = 0;
    profile.UpdateBestOptionScore();
    EXPECT_EQ(profile.BestOptionScore, 5);
}

TEST_F(RunProfileTest, CollectionItems) {
    // Four of the five types, 9 to 13, are marked here. Type 14 is outside that range and adds
    // nothing, so the achievement waits for 13.
    for (const std::int32_t type : {9, 10, 11, 12}) {
        profile.MarkCollectionItem(type);
    }
    profile.MarkCollectionItem(14);
    EXPECT_EQ(profile.CountCollectionItems(), 4);
    EXPECT_EQ(Held(), Achievements{});
    profile.MarkCollectionItem(13);
    EXPECT_EQ(profile.CountCollectionItems(), 5);
    EXPECT_EQ(Held(), (Achievements{39}));

    // Any type grants it again once all five are held.
    profile.Achievements.fill(false);
    profile.MarkCollectionItem(7);
    EXPECT_EQ(Held(), (Achievements{39}));
}

TEST_F(RunProfileTest, LinesAboutTheLastRun) {
    struct Lines {
        bool repeat;
        bool secondRepeat;
        std::array<bool, 5> ending;
        std::array<bool, 5> outcome;  // 2, 3, 5, 6, 7
    };
    // Asks for all twelve lines at once and returns the answers as a copy, so it must be called
    // again after each change to the profile.
    const auto lines = [this] {
        return Lines{
            profile.ShouldShowRepeatLine(),
            profile.ShouldShowSecondRepeatLine(),
            {profile.ShouldShowEndingLine0(), profile.ShouldShowEndingLine1(), profile.ShouldShowEndingLine2(),
             profile.ShouldShowEndingLine3(), profile.ShouldShowEndingLine4()},
            {profile.ShouldShowOutcomeLine2(), profile.ShouldShowOutcomeLine3(), profile.ShouldShowOutcomeLine5(),
             profile.ShouldShowOutcomeLine6(), profile.ShouldShowOutcomeLine7()}};
    };
    const std::array<bool, 5> none{};

    profile.LastRunFlag = true;
    profile.RunCount = 3;
    // Kind 4 marks an ending, and its variant picks the line: variant 2 gives the third ending
    // line. LastRunOutcome is set as well, to show that the ending takes precedence.
    profile.RunEnd = RunEndRecord{4, 2, nullptr};
    profile.LastRunOutcome = 5;
    Lines due = lines();
    EXPECT_TRUE(due.repeat);
    EXPECT_TRUE(due.secondRepeat);
    EXPECT_EQ(due.ending, (std::array<bool, 5>{false, false, true, false, false}));
    // An ending run has no outcome line.
    EXPECT_EQ(due.outcome, none);

    // With another kind the variant no longer matters, although it is still 2. LastRunOutcome 5
    // now picks the third outcome line.
    profile.RunEnd = RunEndRecord{1, 2, nullptr};
    due = lines();
    EXPECT_EQ(due.ending, none);
    EXPECT_EQ(due.outcome, (std::array<bool, 5>{false, false, true, false, false}));

    // Shown once: the dialogue box sets the line's flag.
    profile.SetSeenLine88();
    profile.SetSeenLine35();
    due = lines();
    EXPECT_FALSE(due.repeat);
    EXPECT_EQ(due.outcome, none);
    profile.RunEnd = RunEndRecord{4, 2, nullptr};
    profile.SetSeenLine41();
    EXPECT_EQ(lines().ending, none);

    // Two runs are too few for the second repeat line, one too few for any.
    profile.RunEnd = RunEndRecord{4, 0, nullptr};
    profile.RunCount = 2;
    due = lines();
    EXPECT_FALSE(due.secondRepeat);
    EXPECT_TRUE(due.ending[0]);
    profile.RunCount = 1;
    EXPECT_EQ(lines().ending, none);
    profile.RunCount = 3;
    // Three runs are enough for all of these lines, so it is the missing LastRunFlag alone that
    // turns them off.
    profile.LastRunFlag = false;
    due = lines();
    EXPECT_FALSE(due.secondRepeat);
    EXPECT_EQ(due.ending, none);
}

}  // namespace
}  // namespace game
