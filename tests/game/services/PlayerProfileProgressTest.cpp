/*
 * Exercises how a player profile moves a run along: the change from one stage to the next, the
 * timers, the gauge, the kinds drawn for loaded shots, the three item slots and the factors taken
 * from weapon templates. The tests write the profile's fields directly, call one method and
 * compare what comes out, often from a table of cases. The profile, the settings and the interface
 * state come from the shared fixture, while the floor, the random source and the weapon tables are
 * reached as singletons. Where a result depends on chance, a copy of the generator is taken before
 * the call and replays the same draws to build the expected values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "RunProfileFixture.h"
#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/Player.h"
#include "platform/storekit/StoreReview.h"
#include "tests/support/game/ItemWeapons.h"

namespace game {
namespace {

using Slots = std::array<std::int32_t, 3>;

// Adds to the shared run fixture what these tests need: a profile past its first talk, shorthand
// for the three slots and their pulses, and a player standing on the floor with a chosen item.
class ProgressTest : public RunProfileTest {
protected:
    void SetUp() override {
        RunProfileTest::SetUp();
        // The assist notice is raised only for a profile whose first talk is done, so without this
        // QuickStagesRaiseTheAssistNotice would see no notice at all.
        profile.MarkFirstTalkDone();
    }
    void TearDown() override {
        // The floor may still hold the address of the player, so the base teardown runs while that
        // object exists. The item table goes last, after the player that was built on it.
        RunProfileTest::TearDown();
        player.reset();
        testsupport::ClearItemWeapons();
    }

    void SetSlots(const Slots& slots) {
        profile.SlotId0 = slots[0];
        profile.SlotId1 = slots[1];
        profile.SlotId2 = slots[2];
    }
    Slots GetSlots() const { return {profile.SlotId0, profile.SlotId1, profile.SlotId2}; }
    // Every slot's pulse at rest, and which of them restarted since.
    void RestPulses() { ui.Level.SlotPulses = {}; }
    // Gives 1 for a slot whose pulse stands at frame 0 and 0 for the others. It works only after
    // RestPulses, because a default pulse rests at a frame other than 0.
    Slots PulseClears() const {
        const auto& pulses = ui.Level.SlotPulses;
        return {pulses[0].Frame == 0 ? 1 : 0, pulses[1].Frame == 0 ? 1 : 0, pulses[2].Frame == 0 ? 1 : 0};
    }

    // A player whose item has these values, made on a level that neither begins a run nor resets
    // the charges.
    void EnterFloorWithPlayer(std::int32_t count, std::int32_t amount, float interval) {
        // The item table must hold the wanted values before the player is constructed below.
        testsupport::LoadItemWeapons({count, amount, interval});
        const std::int32_t level = profile.GameMode;
        profile.GameMode = 2;
        // The emplace below destroys the previous player, so the floor has to let go of its
        // pointer first. Tests that call this once per case depend on that.
        Floor::Instance().SetPlayer(nullptr);
        player.emplace(0.0f, 0.0f);
        // The caller's stage is put back, so tests can choose their own stage before or after this
        // call.
        profile.GameMode = level;
        Floor::Instance().SetPlayer(&*player);
    }

    // Optional so that it can be rebuilt for each case and destroyed in TearDown. The floor keeps
    // only its address, so it must outlive its use there.
    std::optional<Player> player;
};

// The stages follow 0, 2, 3, 5, 6, and both 1 and 4 lead to 0. From 6 the run goes on to 7 only
// when the selections are active and selection 0 is 1; otherwise it ends in stage 1, as it does
// from 7. The outcome takes the number of the new stage, except on a move to 1, which leaves it
// alone.
TEST_F(ProgressTest, StageAdvanceFollowsTheStageTable) {
    // A value that is no stage number, so a case expecting it proves that the outcome was not
    // written.
    constexpr std::int32_t Untouched = 99;
    struct Case {
        std::int32_t from;
        bool selections;
        std::int32_t selection0;
        std::int32_t to;
        std::int32_t outcome;
    };
    const Case cases[] = {
        {0, false, 1, 2, 2},        {1, false, 1, 0, 0},        {2, false, 1, 3, 3},         {3, false, 1, 5, 5},
        {4, false, 1, 0, 0},        {5, false, 1, 6, 6},        {6, false, 1, 1, Untouched}, {6, true, 1, 7, 7},
        {6, true, 0, 1, Untouched}, {7, true, 1, 1, Untouched},
    };
    for (const Case& c : cases) {
        profile.GameMode = c.from;
        profile.SelectionsActive = c.selections;
        profile.OptionSelection0 = c.selection0;
        profile.LastRunOutcome = Untouched;
        // Slower than the largest limit in the next test, 450 seconds, so no case here can raise
        // the assist notice. Being non-zero, it also shows that the timer is cleared.
        profile.AuxTimer = 1000.0f;
        profile.ApplyStartMode(false);
        EXPECT_EQ(profile.GameMode, c.to) << c.from;
        EXPECT_EQ(profile.LastRunOutcome, c.outcome) << c.from;
        EXPECT_EQ(profile.AuxTimer, 0.0f) << c.from;
        EXPECT_FALSE(profile.AssistNoticePending) << c.from;
    }
}

// Finishing a stage within its limit raises the notice, and the limit itself still counts as
// quick. Each stage is tried twice, for example stage 0 at 420 seconds, which raises it, and at
// 420.001, which does not.
TEST_F(ProgressTest, QuickStagesRaiseTheAssistNotice) {
    struct Case {
        std::int32_t from;
        float limit;
    };
    const Case cases[] = {{0, 420.0f}, {2, 360.0f}, {3, 390.0f}, {5, 390.0f}, {6, 450.0f}};
    // With these two selections stage 6 leads on to stage 7 instead of back to 1, so its limit of
    // 450 is checked like the others.
    profile.SelectionsActive = true;
    profile.OptionSelection0 = 1;
    for (const Case& c : cases) {
        // Floats near 450 lie about 0.00003 apart, so adding 0.001 gives a distinct value and the
        // exact comparison with the limit below is reliable.
        for (const float taken : {c.limit, c.limit + 0.001f}) {
            profile.GameMode = c.from;
            profile.AssistNoticePending = false;
            profile.AuxTimer = taken;
            profile.ApplyStartMode(false);
            EXPECT_EQ(profile.AssistNoticePending, taken == c.limit) << c.from << " " << taken;
        }
    }
    // Entering stage 0 or leaving the run checks nothing; neither does a profile without the first talk.
    for (const std::int32_t from : {1, 4, 7}) {
        // The timer is set to 0, which would be quick under every limit above, so the missing
        // notice can only come from the stage being left.
        profile.GameMode = from;
        profile.AuxTimer = 0.0f;
        profile.ApplyStartMode(false);
        EXPECT_FALSE(profile.AssistNoticePending) << from;
    }
    // This also drops the first-talk mark made in SetUp. Stage 0 with a timer of 0 would otherwise
    // raise the notice.
    profile.ResetToDefaults();
    profile.GameMode = 0;
    profile.AuxTimer = 0.0f;
    profile.ApplyStartMode(false);
    EXPECT_FALSE(profile.AssistNoticePending);
}

TEST_F(ProgressTest, TheSecondCountedRunAsksForARatingOnce) {
    // The request counter is static and may already have moved in other tests, so only the
    // difference from this starting value is checked.
    const std::int32_t requests = platform::StoreReview::RequestCount();
    profile.GameMode = 1;
    profile.RunCount = 1;
    profile.ApplyStartMode(false);
    EXPECT_EQ(platform::StoreReview::RequestCount(), requests);
    EXPECT_FALSE(profile.PlatformRequestDone);
    // Stage and run count are set back to the same values for the second pass, so only
    // PlatformRequestDone, kept from the first pass, can hold back another request.
    for (int k = 0; k < 2; ++k) {
        profile.GameMode = 1;
        profile.RunCount = 2;
        profile.ApplyStartMode(false);
        EXPECT_TRUE(profile.PlatformRequestDone);
        EXPECT_EQ(platform::StoreReview::RequestCount(), requests + 1);
    }
}

// Leaving goes to stage 1, while a normal advance from stage 4 goes to 0. Either way tutorial mode
// 1 becomes 2 and the settings are written once, but only from stage 4. Modes 0 and 2 stay as they
// are and cause no write.
TEST_F(ProgressTest, LeavingTheIntroductionCompletesItOnce) {
    struct Case {
        std::int32_t mode;
        std::int32_t tutorial;
        bool leave;
        std::int32_t to;
        std::int32_t tutorialAfter;
        bool saved;
    };
    const Case cases[] = {
        {4, 1, true, 1, 2, true},  {4, 2, true, 1, 2, false},  {3, 1, true, 1, 1, false},
        {4, 1, false, 0, 2, true}, {4, 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        settings.SetTutorialMode(c.tutorial);
        // Starting from a clear flag, a value of false at the end means either that nothing
        // changed or that the change has already been written. The write count tells the two
        // apart.
        settings.SetNeedsSave(false);
        const std::int32_t saves = settingsWrites;
        profile.GameMode = c.mode;
        profile.RunTime = 5.0f;
        profile.ApplyStartMode(c.leave);
        EXPECT_EQ(profile.GameMode, c.to) << c.mode << c.tutorial << c.leave;
        EXPECT_EQ(settings.TutorialMode(), c.tutorialAfter) << c.mode << c.tutorial << c.leave;
        EXPECT_EQ(settingsWrites - saves, c.saved ? 1 : 0) << c.mode << c.tutorial << c.leave;
        EXPECT_FALSE(settings.NeedsSave()) << c.mode << c.tutorial << c.leave;
        // The run time survives the change of stage, unlike AuxTimer, which the stage table test
        // expects to be 0 afterwards.
        EXPECT_EQ(profile.RunTime, 5.0f);
    }
}

// The cases fix an order of precedence. A running or unfinished introduction gives stage 4 even
// when a run is stored; next a stored run brings back its own stage; then a requested start or an
// area never played gives 0; what remains gives 1.
TEST_F(ProgressTest, ModeSelectionWhenPlayStarts) {
    struct Case {
        const char* name;
        std::int32_t tutorial;
        bool finished;
        bool startRun;
        bool modeOnePlayed;
        bool savedRun;
        std::int32_t mode;
    };
    const Case cases[] = {
        {"introduction running", 1, true, false, true, false, 4},
        {"introduction not finished", 2, false, true, true, true, 4},
        {"between runs", 2, true, false, true, false, 1},
        {"the floor starts a run", 2, true, true, true, false, 0},
        {"area never played", 2, true, false, false, false, 0},
        // The stored run's own stage comes back with it.
        {"saved run", 2, true, false, true, true, 2},
    };
    for (const Case& c : cases) {
        // Run by hand for each case because the marks and the stored run of an earlier case would
        // decide the next one. The third case, for instance, expects stage 1 and would not get it
        // with the second case's stored run still present.
        SetUp();
        settings.SetTutorialMode(c.tutorial);
        if (c.finished) {
            profile.SetTutorialFinished();
        }
        if (c.modeOnePlayed) {
            profile.SetModeOnePlayed();
        }
        if (c.savedRun) {
            RunSnapshot& snapshot = profile.Snapshot;
            // The smallest stored run: every layer is 1 by 1 and the room position points at its
            // only cell.
            snapshot.CellLayerA.emplace(1, 1);
            snapshot.CellLayerB.emplace(1, 1);
            snapshot.CellFlags.emplace(1, 1);
            snapshot.CellLayerC.emplace(1, 1);
            snapshot.CellContents.emplace(1, 1);
            snapshot.RoomX = snapshot.RoomY = 0;
            snapshot.Health = 3;
            // Without a stored run the answer would be 0 or 1, so a result of 2 can only have come
            // from the snapshot.
            snapshot.GameMode = 2;
            profile.HasSavedRun = true;
        }
        // No case expects 5, so a call that left the stage unchanged would fail in all of them.
        profile.GameMode = 5;
        profile.SelectGameMode(c.startRun);
        EXPECT_EQ(profile.GameMode, c.mode) << c.name;
    }
}

// Holding stops RunTime and AuxTimer but lets DisplayTimer go on. Stage 1 stops all three, and so
// does a health of 0, even in a stage that belongs to a run.
TEST_F(ProgressTest, RunTimersRunDuringRunsOnly) {
    struct Case {
        std::int32_t mode;
        std::int32_t health;
        bool hold;
        float shown;
        float run;
    };
    const Case cases[] = {
        {0, 3, false, 0.5f, 0.5f}, {0, 3, true, 0.5f, 0.0f},  {4, 1, false, 0.5f, 0.5f},
        {1, 3, false, 0.0f, 0.0f}, {2, 0, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        profile.GameMode = c.mode;
        profile.Health = c.health;
        // 10 and 0.5 are exact in binary, so the sums below can be compared without a tolerance.
        profile.DisplayTimer = profile.RunTime = profile.AuxTimer = 10.0f;
        profile.AdvanceRunTimers(0.5f, c.hold);
        EXPECT_EQ(profile.DisplayTimer, 10.0f + c.shown) << c.mode << c.hold;
        EXPECT_EQ(profile.RunTime, 10.0f + c.run) << c.mode << c.hold;
        EXPECT_EQ(profile.AuxTimer, 10.0f + c.run) << c.mode << c.hold;
    }
    profile.RunTime = 125.5f;
    EXPECT_EQ(profile.SplitRunTime().TotalMilliseconds(), 125500);
}

// The expected ceilings fit the interval times the share of a refill that still has room, held to
// at most 1. With 10 shots, a refill of 4 and an interval of 2, level 8 leaves room for 2, so 2 /
// 4 * 2 gives 1. At level 6 the whole refill fits and at level 10 nothing does.
TEST_F(ProgressTest, GaugeCeilingFromThePlayersItem) {
    // EnterFloorWithPlayer has not run yet, so there is no item to take a ceiling from.
    EXPECT_EQ(profile.GetGaugeThreshold(), 0.0f);
    struct Case {
        std::int32_t count;
        std::int32_t amount;
        float interval;
        std::int32_t level;
        float ceiling;
    };
    const Case cases[] = {
        {10, 4, 2.0f, 0, 2.0f},
        {10, 4, 2.0f, 6, 2.0f},
        {10, 4, 2.0f, 8, 1.0f},
        {10, 4, 2.0f, 10, 0.0f},
        // An item that refills nothing has no gauge (the share would divide by 0).
        {10, 0, 2.0f, 8, 0.0f},
    };
    for (const Case& c : cases) {
        EnterFloorWithPlayer(c.count, c.amount, c.interval);
        // Written straight to the field, so no shot kinds are drawn.
        profile.Level = c.level;
        EXPECT_EQ(profile.GetGaugeThreshold(), c.ceiling) << c.level << " " << c.amount;
    }
}

TEST_F(ProgressTest, GaugeStaysAboveAShrunkenCeilingUntilTheNextAddition) {
    EnterFloorWithPlayer(10, 4, 2.0f);
    // The HUD shows the raw gains as a fraction of the item's capacity and flashes when full.
    HudGroup& hud = ui.Hud;
    // The capacity is the item's interval. Later checks divide by it, so the test stops here if it
    // differs.
    ASSERT_EQ(hud.GaugeCapacity, 2.0f);
    hud.GaugeGain = 0.0f;
    hud.GaugeFlashFrame = 0;
    profile.AddGauge(1.5f);
    EXPECT_EQ(profile.Gauge, 1.5f);
    EXPECT_EQ(hud.GaugeFlashFrame, 0);
    // 1.5 plus 5 is held at the ceiling of 2, and reaching the ceiling is what starts the flash.
    profile.AddGauge(5.0f);
    EXPECT_EQ(profile.Gauge, 2.0f);
    EXPECT_EQ(hud.GaugeFlashFrame, 2);
    EXPECT_EQ(hud.GaugeGain, 1.0f);

    // More shots loaded: the ceiling falls to 1 and the gauge keeps its value until it next moves.
    profile.SetLevel(8);
    EXPECT_EQ(profile.Gauge, 2.0f);
    // Cleared so that the value 2 further down must come from the next addition.
    hud.GaugeFlashFrame = 0;
    // 2 plus 0.25 is held to the new ceiling, so a positive addition lowers the gauge to 1. The
    // interface then shows 0.5, because it divides by the item's capacity of 2 and not by the
    // lowered ceiling.
    profile.AddGauge(0.25f);
    EXPECT_EQ(profile.Gauge, 1.0f);
    EXPECT_EQ(hud.GaugeGain, 0.5f);
    EXPECT_EQ(hud.GaugeFlashFrame, 2);
    profile.AddGauge(-3.0f);
    EXPECT_EQ(profile.Gauge, 0.0f);

    // Setting obeys the same bounds as adding: the ceiling of 1 at level 8, and 0 below.
    profile.SetGauge(7.0f);
    EXPECT_EQ(profile.Gauge, 1.0f);
    profile.SetGauge(-1.0f);
    EXPECT_EQ(profile.Gauge, 0.0f);
    // Setting tells the interface nothing.
    EXPECT_EQ(hud.GaugeGain, 0.0f);
}

// In stage 4 the guide's position decides: at 22 an addition is dropped, at 23 it counts. The
// dropped amount is not made up later, since the gauge ends at 1 and not at 2.
TEST_F(ProgressTest, IntroductionHoldsTheGaugeUntilTheGuideAllowsIt) {
    EnterFloorWithPlayer(10, 4, 2.0f);
    profile.GameMode = 4;
    GuidePresenter::ResetForTests(22);
    profile.AddGauge(1.0f);
    EXPECT_EQ(profile.Gauge, 0.0f);
    GuidePresenter::ResetForTests(23);
    profile.AddGauge(1.0f);
    EXPECT_EQ(profile.Gauge, 1.0f);
}

TEST_F(ProgressTest, LoadedShotsDrawTheirKindsWhileItemNineIsHeld) {
    profile.SetLevel(-4);
    EXPECT_EQ(profile.Level, 0);

    SetSlots({9, 0, 0});
    // Copied before SetLevel so that it repeats the very draws SetLevel is about to make.
    TinyMt32Generator replay = Replay();
    profile.SetLevel(5);
    std::vector<std::uint32_t> expected(26, 0u);
    for (std::size_t i = 0; i < 5; ++i) {
        // One draw per loaded shot, in index order: up to a third gives kind 1, anything above
        // gives kind 2. Entries past the level stay 0.
        expected[i] = 0.33333334f >= replay.NextFloat() ? 1u : 2u;
    }
    EXPECT_EQ(profile.LevelEntries, expected);
    // The current entry is the last loaded shot, at index level minus 1.
    EXPECT_EQ(profile.GetCurrentLevelEntry(), expected[4]);

    // Lowering keeps the kinds of the shots left; loading again draws only the new ones.
    profile.SetLevel(2);
    EXPECT_EQ(profile.LevelEntries, expected);
    EXPECT_EQ(profile.GetCurrentLevelEntry(), expected[1]);
    // From here flag 43 raises the threshold from a third to a half, but only for shots drawn
    // later.
    Hold(43);
    profile.SetLevel(4);
    for (std::size_t i = 2; i < 4; ++i) {
        expected[i] = 0.5f >= replay.NextFloat() ? 1u : 2u;
    }
    EXPECT_EQ(profile.LevelEntries, expected);

    // Beyond the 26 entries nothing is drawn.
    profile.SetLevel(30);
    // The level was 4, so drawing resumes at index 4. That entry still held a kind from the first
    // load to 5 and is drawn afresh.
    for (std::size_t i = 4; i < 26; ++i) {
        expected[i] = 0.5f >= replay.NextFloat() ? 1u : 2u;
    }
    EXPECT_EQ(profile.LevelEntries, expected);
    // Equal next numbers prove that exactly as many draws were used as replayed: 5, then 2, then
    // 22.
    EXPECT_EQ(RandomSource::Instance().Next(), replay.Next());
    // Level 30 points at index 29, past the 26 entries, and that reads as 0.
    EXPECT_EQ(profile.GetCurrentLevelEntry(), 0u);

    // Without item 9 every kind is plain.
    SetSlots({2, 0, 0});
    profile.SetLevel(0);
    profile.SetLevel(3);
    // All 26 entries are 0, including those beyond level 3 that held kinds 1 or 2 before.
    EXPECT_EQ(profile.LevelEntries, std::vector<std::uint32_t>(26, 0u));
    EXPECT_EQ(profile.GetCurrentLevelEntry(), 0u);
}

// Checks the proportions themselves, without relying on a replay of the generator.
TEST_F(ProgressTest, SpecialShotKindsFollowTheirChance) {
    SetSlots({9, 0, 0});
    for (const bool flag43 : {false, true}) {
        profile.RunFlags = flag43 ? std::uint64_t{1} << 43 : 0;
        std::int32_t special = 0;
        std::int32_t drawn = 0;
        // 200 rounds of 26 shots make 5200 draws, for which the standard deviation of the share is
        // about 0.007. The tolerance of 0.03 is more than four times that.
        for (int round = 0; round < 200; ++round) {
            // Emptying first makes the next call draw all 26 entries again; without it only the
            // shots above the old level would be drawn.
            profile.SetLevel(0);
            profile.SetLevel(26);
            for (const std::uint32_t kind : profile.LevelEntries) {
                special += kind == 1u ? 1 : 0;
                drawn += 1;
            }
        }
        const double share = static_cast<double>(special) / drawn;
        if (flag43) {
            EXPECT_NEAR(share, 0.5, 0.03);
        } else {
            EXPECT_NEAR(share, 1.0 / 3.0, 0.03);
        }
    }
}

// Without the flag the money held has no effect. With it, a Currency of 1399 lowers level 12 to
// 11, while 99999 gives 12 again and no more, so Level remains the upper limit.
TEST_F(ProgressTest, EffectiveLevelUnderRunFlag44) {
    profile.Level = 12;
    profile.BonusCurrency = 1000;
    profile.Currency = 1399;
    EXPECT_EQ(profile.GetEffectiveLevel(), 12);
    Hold(44);
    EXPECT_EQ(profile.GetEffectiveLevel(), 11);
    profile.Currency = 99999;
    EXPECT_EQ(profile.GetEffectiveLevel(), 12);
}

// A slot value of 0 is a slot not yet opened and 1 is an open, empty one. A highlighted slot from
// 0 to 2 takes the item outright, even if another slot holds the same one. Otherwise item 1 opens
// the first slot at 0, an item already held changes nothing, and a new item goes into the first
// slot at 1.
TEST_F(ProgressTest, PuttingItemsIntoSlots) {
    struct Case {
        const char* name;
        Slots before;
        std::int32_t chosen;
        std::int32_t id;
        Slots after;
        Slots pulses;
    };
    const Case cases[] = {
        {"open a slot", {2, 0, 0}, -1, 1, {2, 1, 0}, {0, 1, 0}},
        {"no slot to open", {2, 3, 4}, -1, 1, {2, 3, 4}, {0, 0, 0}},
        {"already held", {2, 5, 1}, -1, 5, {2, 5, 1}, {0, 0, 0}},
        {"first open slot", {2, 1, 1}, -1, 6, {2, 6, 1}, {0, 1, 0}},
        {"no slot at all", {0, 0, 0}, -1, 6, {0, 0, 0}, {0, 0, 0}},
        {"the chosen slot", {2, 5, 1}, 2, 5, {2, 5, 5}, {0, 0, 1}},
        {"a chosen slot above 2", {2, 1, 0}, 3, 7, {2, 7, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SetSlots(c.before);
        ui.Hud.HighlightedSlot = c.chosen;
        RestPulses();
        TinyMt32Generator replay = Replay();
        profile.SetSlotId(c.id);
        EXPECT_EQ(GetSlots(), c.after) << c.name;
        EXPECT_EQ(PulseClears(), c.pulses) << c.name;
        // None of these cases may use up a random number; only the replacement of an occupied slot
        // draws one.
        EXPECT_EQ(RandomSource::Instance().Next(), replay.Next()) << c.name;
    }
}

// With no slot open, the item replaces the r-th occupied slot, r drawn evenly over them.
TEST_F(ProgressTest, FullSlotsGiveWayToANewItemChosenEvenly) {
    for (const Slots& before : {Slots{2, 3, 4}, Slots{2, 0, 4}, Slots{0, 0, 8}}) {
        for (int round = 0; round < 8; ++round) {
            // Restored every round, because item 7 would otherwise already be held and the call
            // would change nothing.
            SetSlots(before);
            std::vector<std::size_t> occupied;
            for (std::size_t k = 0; k < 3; ++k) {
                if (before[k] != 0) {
                    occupied.push_back(k);
                }
            }
            TinyMt32Generator replay = Replay();
            Slots expected = before;
            // The draw picks among the occupied slots, not among all three. For {2, 0, 4} the
            // candidates are slots 0 and 2, so a draw of 1 replaces slot 2 and the unopened slot 1
            // is passed over.
            expected[occupied[static_cast<std::size_t>(replay.NextBelow(static_cast<std::int32_t>(occupied.size())))]] =
                7;
            profile.SetSlotId(7);
            EXPECT_EQ(GetSlots(), expected);
        }
    }
}

TEST_F(ProgressTest, ChoosingTheSlotOfItemNineRedrawsTheKinds) {
    SetSlots({9, 2, 0});
    profile.SetLevel(3);
    // Highlighting slot 0 makes item 4 overwrite item 9, after which no slot holds 9 and the kinds
    // of the loaded shots fall back to 0 at once, without another SetLevel.
    ui.Hud.HighlightedSlot = 0;
    profile.SetSlotId(4);
    EXPECT_EQ(GetSlots(), (Slots{4, 2, 0}));
    EXPECT_EQ(profile.LevelEntries, std::vector<std::uint32_t>(26, 0u));
}

// Item 1 is accepted only while a slot is still at 0. Any other item needs an open slot at 1 and
// must not be held already, so {2, 3, 1} accepts 4 but refuses 3.
TEST_F(ProgressTest, SlotQueries) {
    struct Case {
        Slots slots;
        std::int32_t id;
        bool accepts;
    };
    const Case cases[] = {
        {{2, 3, 0}, 1, true},  {{2, 3, 1}, 1, false}, {{2, 3, 1}, 4, true},
        {{2, 3, 1}, 3, false}, {{2, 3, 4}, 5, false}, {{0, 0, 0}, 5, false},
    };
    for (const Case& c : cases) {
        SetSlots(c.slots);
        EXPECT_EQ(profile.CanAcceptSlotItem(c.id), c.accepts) << c.id;
    }

    // Kinds have their own numbering, apart from the slot ids: holding 5, 1 and 9 answers to 46,
    // 50 and 51.
    SetSlots({5, 1, 9});
    EXPECT_TRUE(profile.HoldsSlotItemOfKind(46));
    EXPECT_TRUE(profile.HoldsSlotItemOfKind(50));
    EXPECT_TRUE(profile.HoldsSlotItemOfKind(51));
    EXPECT_FALSE(profile.HoldsSlotItemOfKind(43));
    EXPECT_FALSE(profile.HoldsSlotItemOfKind(52));
    EXPECT_TRUE(profile.HasSlotItem5());
    EXPECT_TRUE(profile.HasSlotItem9());
    EXPECT_FALSE(profile.HasSlotItem2());
}

TEST_F(ProgressTest, SettingAllSlotsClearsTheHighlightsOfSlotsInUse) {
    SetSlots({2, 0, 0});
    RestPulses();
    profile.SetSlotKindAndIds(12, 0, 0, 3);
    EXPECT_EQ(profile.SlotKind, 12);
    EXPECT_EQ(GetSlots(), (Slots{0, 0, 3}));
    // A pulse restarts if its slot was in use before or is in use after. Slot 0 loses item 2 and
    // slot 2 gains item 3, while slot 1 is 0 both times and stays at rest.
    EXPECT_EQ(PulseClears(), (Slots{1, 0, 1}));
}

TEST_F(ProgressTest, KindFactorsFromTheRunWeaponsRate) {
    WeaponTemplateDatabase& weapons = WeaponTemplateDatabase::Instance();
    // Templates 0..20 whose shots per second are given, read like a data file.
    const auto load = [&weapons](const std::vector<float>& rates) {
        // Replaces the normal record layout with a single float, so the bytes below need only a
        // count followed by one rate per template.
        weapons.SetRecordReader([](WeaponTemplate& record, fw::BinaryReader& reader, std::int32_t) {
            record.ShotsPerSecond = reader.ReadSingle();
        });
        std::vector<std::uint8_t> bytes;
        fw::BinaryWriter writer(bytes);
        writer.WriteInt32(static_cast<std::int32_t>(rates.size()));
        for (const float rate : rates) {
            writer.WriteSingle(rate);
        }
        fw::BinaryReader reader(bytes);
        weapons.Read(reader);
        // The database is shared by the whole process, so the test's own reader must not stay
        // installed.
        weapons.SetRecordReader(nullptr);
    };
    std::vector<float> rates(21, 2.0f);
    // One rate below the lower bound of 1 and the next above the upper bound of 40.
    rates[3] = 0.5f;
    rates[4] = 100.0f;
    load(rates);

    struct Case {
        std::int32_t slotKind;
        bool flag43;
        float a;
        float b;
    };
    // The factor is 1.3333334 divided by the rate, so a rate of 2 gives about 0.667. Under flag
    // 43, A is half of that, about 0.333, and B is the whole plus the half, about 1.
    const float base = 1.3333334f / 2.0f;
    const Case cases[] = {
        {16, false, base, base},
        {16, true, base * 0.5f, base + base * 0.5f},
        // Rates are held to 1..40.
        {3, false, 1.3333334f, 1.3333334f},
        {4, false, 1.3333334f / 40.0f, 1.3333334f / 40.0f},
        // No template for the run's weapon.
        {-1, true, 1.0f, 1.0f},
        {21, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        profile.SlotKind = c.slotKind;
        profile.RunFlags = c.flag43 ? std::uint64_t{1} << 43 : 0;
        EXPECT_EQ(profile.ComputeKindFactorA(), c.a) << c.slotKind << c.flag43;
        EXPECT_EQ(profile.ComputeKindFactorB(), c.b) << c.slotKind << c.flag43;
    }
    // A table entry past the loaded records.
    load({2.0f});
    // Only template 0 is loaded now, so the template that kind 16 leads to is absent and the
    // factor falls back to 1.
    profile.SlotKind = 16;
    EXPECT_EQ(profile.ComputeKindFactorA(), 1.0f);
    // Leaves the shared database without records for the tests that follow.
    load({});
}

}  // namespace
}  // namespace game
