/*
 * Drives the HUD through simulated time and checks which animation frames, timers and profile
 * values result. A test seeds the HUD's public state or the profile singleton, triggers an action
 * on UiManager where needed, then advances the clocks through Step or UpdateHud. Currency takes
 * the longest path: a popup plays, its end commits the pending amounts to the profile, and that
 * commit starts a transfer timer. The profile outlives each pass of a table loop, so every case
 * writes all the profile values it varies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/interface/HudStateFixture.h"
#include "tools/harness/FakeInputDevice.h"

namespace game::interfacetest {
namespace {

using HudUpdate = HudStateTest;

// Values are recorded before each step, so both lists open with the seeded frame. The two
// animations share the 0.05 s pace but rest at different values: the cursor at 0, the strip at -1,
// because 0 is a real strip frame.
TEST_F(HudUpdate, MapCursorRunsFramesOneToFourOnceAndStripEndsAfterThreeFrames) {
    ui.Hud.MapCursorFrame = 1;
    ui.Map.MapStripFrame = 0;
    std::vector<std::int32_t> cursor;
    std::vector<std::int32_t> strip;
    for (std::int32_t i = 0; i < 6; ++i) {
        cursor.push_back(ui.Hud.MapCursorFrame);
        strip.push_back(ui.Map.MapStripFrame);
        Step(0.05f);
    }
    EXPECT_EQ(cursor, (std::vector<std::int32_t>{1, 2, 3, 4, 0, 0}));
    EXPECT_EQ(strip, (std::vector<std::int32_t>{0, 1, 2, -1, -1, -1}));

    // A HUD with nothing seeded shows the rest values, and half a second, ten times the frame
    // time, must not wake either animation.
    UiManager idle(SpriteAtlasCatalog::Instance());
    idle.UpdateHud(0.5f);
    EXPECT_EQ(idle.Hud.MapCursorFrame, 0) << "a cursor at rest never starts";
    EXPECT_EQ(idle.Map.MapStripFrame, -1);
}

// The usual threshold is 0.4 of the maximum, truncated, and health equal to it still beats. The
// period shrinks as health falls: with a maximum of 10, health 4 beats every 2 s and health 1
// every 0.95 s. Zero health is below the threshold yet stays silent.
TEST_F(HudUpdate, HeartbeatBeatsAtItsPeriodBelowTheThreshold) {
    struct Case {
        std::int32_t maximum;
        std::int32_t health;
        bool modifierMode;
        std::int32_t slot5;
        // Expected seconds between beats.
        float period;  // 0: no heartbeat
    };
    const Case cases[] = {
        {7, 2, false, 0, 2.0f},                                                     // threshold trunc(2.8) = 2
        {7, 3, false, 0, 0.0f},  {10, 1, false, 0, 0.95f},                          // threshold 4
        {10, 4, false, 0, 2.0f}, {10, 5, false, 0, 0.0f},  {2, 1, false, 0, 0.0f},  // threshold trunc(0.8) = 0
        {20, 2, true, 1, 2.0f},                           // the run modifier sets 2 whatever the maximum
        {20, 3, true, 1, 0.0f},  {20, 1, true, 2, 0.0f},  // ... or switches it off
        {20, 4, true, 0, 2.0f},                           // slot 5 at 0 leaves the usual threshold
        {10, 0, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.health) + "/" + std::to_string(c.maximum) + " slot5 " + std::to_string(c.slot5);
        // A new HUD per case starts the heartbeat clock at zero, so time left over from the
        // previous case cannot bring a beat forward.
        UiManager hud(SpriteAtlasCatalog::Instance());
        profile().MaxHealth = c.maximum;
        profile().Health = c.health;
        profile().SelectionsActive = c.modifierMode;
        profile().OptionSelection5 = c.slot5;
        auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
        // Ownership moves to the bindings below, so this raw pointer is the only way left to read
        // the recorded vibrations. It is valid only while the bindings keep the device.
        testsupport::FakeInputDevice* pad = device.get();
        InputBindings::Instance().SetActiveDevice(std::move(device));
        // Silent cases are watched for 2 s, the longest period in the table, so a wrongly started
        // beat would show.
        const float period = c.period > 0.0f ? c.period : 2.0f;
        // The two updates add up to 1.01 periods and bracket the beat: none may come at 0.99, and
        // one must have come after the second.
        hud.UpdateHud(period * 0.99f);
        EXPECT_EQ(hud.Hud.HeartbeatFrame, 0) << name;
        hud.UpdateHud(period * 0.02f);
        EXPECT_EQ(hud.Hud.HeartbeatFrame, c.period > 0.0f ? 1 : 0) << name;
        if (c.period > 0.0f) {
            EXPECT_GT(SmallSingletonD::Instance().GetStrength(2), 0.0f) << name << ": the health bar shakes";
            // Each case installs its own device, so a count of one means this beat vibrated
            // exactly once.
            ASSERT_EQ(pad->vibrations.size(), 1u) << name;
            EXPECT_EQ(pad->vibrations[0], (std::pair<float, float>(0.6f, 0.15f))) << name;
            // The beat plays its three frames of the bar frame.
            hud.UpdateHud(0.08f);
            EXPECT_EQ(hud.Hud.HeartbeatFrame, 2) << name;
            hud.UpdateHud(0.08f);
            EXPECT_EQ(hud.Hud.HeartbeatFrame, 0) << name;
        }
        // The shake channels are shared by all HUDs. Without this reset, strength left by one case
        // could satisfy the next case's check.
        SmallSingletonD::Instance().Reset();
    }
}

// Runs a started popup to its end; answers the frames it showed, one per step.
std::vector<std::int32_t> RunPopup(UiManager& hud, std::int32_t steps) {
    // Frames are read after each step, so the frame set by the start call itself does not appear
    // in the result.
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < steps; ++i) {
        hud.UpdateHud(0.08f);
        frames.push_back(hud.Hud.BankingFrame);
    }
    return frames;
}

// The multiplier is whole plus tenths / 10: 1 and 5 give 1.5, so 100 pending becomes 150 and 1000
// banked becomes 1150. Both currencies are multiplied, except that skipFirst leaves the first as
// it is: at 2.0 the first gains 100 and the second 200. Banked amounts stop at 99999.
TEST_F(HudUpdate, BankingMultipliesThePendingCurrenciesAndCommitsThemAfterTheHold) {
    struct Case {
        std::int32_t whole;
        std::int32_t tenths;
        bool skipFirst;
        std::int32_t pending;
        std::int32_t banked;
        std::int32_t expectedFirst;
        std::int32_t expectedSecond;
    };
    const Case cases[] = {
        {1, 5, false, 100, 1000, 1150, 150},
        {0, 0, false, 100, 1000, 1000, 0},  // both multiplied to nothing before the commit
        {1, 3, false, 100, 0, 129, 129},    // 1.3 as a float falls just short of 130
        {2, 0, true, 100, 0, 100, 200},     // a run flag's gain is not multiplied again
        {1, 0, false, 50, 99990, 99999, 99999},
    };
    for (const Case& c : cases) {
        UiManager hud(SpriteAtlasCatalog::Instance());
        PlayerProfile& p = profile();
        p.FloorNumber = c.whole;
        p.FloorCycle = c.tenths;
        p.Currency = c.pending;
        p.BonusCurrency = c.banked;
        p.UpgradeCurrency = c.pending;
        // The cap case starts the second currency at 99949, so its gain of 50 lands exactly on
        // 99999, while the first would reach 100040 and is cut.
        p.UpgradePoints = c.banked == 99990 ? 99999 - 50 : 0;
        // The fixture does not reset these totals, so the test compares growth rather than
        // absolute values.
        const std::int32_t runTotal = p.RunTally1;
        const std::uint32_t lifetimeTotal = p.StatTotal1;

        hud.StartBanking(c.skipFirst);
        // Frames 2-5 at 0.08 s, frame 5 held 0.5 s, then idle.
        const std::vector<std::int32_t> frames = RunPopup(hud, 12);
        EXPECT_EQ(std::vector<std::int32_t>(frames.begin(), frames.begin() + 4),
                  (std::vector<std::int32_t>{2, 3, 4, 5}));
        EXPECT_EQ(frames.back(), 0);
        EXPECT_EQ(p.BonusCurrency, c.expectedFirst) << c.whole << "." << c.tenths;
        EXPECT_EQ(p.UpgradePoints, c.expectedSecond) << c.whole << "." << c.tenths;
        EXPECT_EQ(p.Currency, 0);
        EXPECT_EQ(p.UpgradeCurrency, 0);
        const std::int32_t gained = hud.Hud.FirstBankingGain;
        EXPECT_EQ(p.RunTally1 - runTotal, gained) << "the totals grow by the whole gain, past the cap too";
        EXPECT_EQ(p.StatTotal1 - lifetimeTotal, static_cast<std::uint32_t>(gained));
        // The base keeps the balance from before the gain was added.
        EXPECT_EQ(hud.Hud.FirstBankingBase, c.banked);
        // The transfer lasts longer than the steps left after the commit, so its timer is still
        // positive here unless both gains were zero, as with multiplier 0.0.
        EXPECT_EQ(hud.Hud.BankingTimer > 0.0f, gained != 0 || hud.Hud.SecondBankingGain != 0);
    }
}

// A restart during the hold must drop the time already held and must not commit early. The final
// balance of 10 at multiplier 1.0 shows that the two starts led to a single commit.
TEST_F(HudUpdate, BankingHoldsFrameFiveForHalfASecondAndARestartBeginsAgain) {
    profile().Currency = 10;
    ui.StartBanking(false);
    Step(0.08f, 4);
    ASSERT_EQ(ui.Hud.BankingFrame, 5);
    // Uses 0.4 s of the 0.5 s hold, leaving the popup just short of its commit.
    Step(0.1f, 4);
    EXPECT_EQ(ui.Hud.BankingFrame, 5) << "held";
    EXPECT_EQ(profile().Currency, 10) << "not committed yet";
    ui.StartBanking(false);
    EXPECT_EQ(ui.Hud.BankingFrame, 1);
    EXPECT_FLOAT_EQ(ui.Hud.BankingHold, 0.5f);
    Step(0.08f, 4);
    Step(0.1f, 6);
    EXPECT_EQ(ui.Hud.BankingFrame, 0);
    EXPECT_EQ(profile().BonusCurrency, 10);
}

// The short form shows frames 8 and 9 and never touches the currency. Unlike StartBanking, which
// restarts a running popup, it gives way to one.
TEST_F(HudUpdate, ShortBankingPlaysItsLastFramesOnlyWhileNoPopupRuns) {
    profile().Currency = 40;
    ui.StartShortBanking();
    EXPECT_EQ(RunPopup(ui, 4), (std::vector<std::int32_t>{8, 9, 0, 0}));
    EXPECT_EQ(profile().Currency, 40) << "no transfer";
    EXPECT_EQ(ui.Hud.BankingTimer, 0.0f);

    ui.StartBanking(false);
    Step(0.08f);
    ui.StartShortBanking();
    EXPECT_EQ(ui.Hud.BankingFrame, 2) << "a running popup is left alone";
}

// Calling the commit directly skips the popup. Steps of 0.25 s are exact in binary, so four of
// them bring the 1 s timer to zero without rounding, and the last two steps must leave the sparkle
// frame at 4.
TEST_F(HudUpdate, TransferRunsOneSecondWithTheSparkleClock) {
    profile().Currency = 5;
    ui.CommitPendingCurrency();
    EXPECT_EQ(ui.Hud.BankingTimer, 1.0f);
    Step(0.25f, 3);
    EXPECT_EQ(ui.Hud.SparkleFrame, 3);
    Step(0.25f, 3);
    EXPECT_LE(ui.Hud.BankingTimer, 0.0f);
    EXPECT_EQ(ui.Hud.SparkleFrame, 4) << "the sparkles stop with the transfer";

    UiManager quiet(SpriteAtlasCatalog::Instance());
    quiet.CommitPendingCurrency();
    EXPECT_EQ(quiet.Hud.BankingTimer, 0.0f) << "nothing pending, no transfer";
}

// Stale pips, gain and value frame are seeded first so that the reset is visible. The pip count is
// clamped to 0..26: 40 becomes 26 and -3 becomes 0.
TEST_F(HudUpdate, WeaponDisplayResetsPipsValueAndCapacity) {
    profile().Level = 9;
    ui.Level.LevelPipFrames.fill(4);
    ui.Hud.GaugeGain = 0.5f;
    ui.Hud.ItemValueFrame = 6;
    ui.ResetWeaponDisplay(false, 40, 7, 1.5f);
    EXPECT_EQ(ui.Hud.LevelPipCount, 26);
    EXPECT_EQ(ui.Hud.ShownLevel, 9);
    for (const std::int32_t frame : ui.Level.LevelPipFrames) {
        EXPECT_EQ(frame, 0);
    }
    EXPECT_EQ(ui.Hud.ShownItemValue, 7);
    EXPECT_EQ(ui.Hud.GaugeCapacity, 1.5f);
    EXPECT_EQ(ui.Hud.GaugeGain, 0.0f);
    EXPECT_EQ(ui.Hud.ItemValueFrame, 0);

    ui.ResetWeaponDisplay(true, -3, 7, 1.5f);
    EXPECT_EQ(ui.Hud.ShownLevel, 0) << "announced: the pips fill from zero";
    EXPECT_EQ(ui.Hud.LevelPipCount, 0);

    // Under run flag 44 the level shown is the one the weapon fires with (currency / 200).
    profile().RunFlags = std::uint64_t{1} << 44;
    // Pending currency counts too: (500 + 150) / 200 truncates to 3, whereas the banked 500 alone
    // would give 2.
    profile().BonusCurrency = 500;
    profile().Currency = 150;
    ui.ResetWeaponDisplay(false, 10, 7, 1.5f);
    EXPECT_EQ(ui.Hud.ShownLevel, 3);
    EXPECT_EQ(ui.Hud.ShownLevel, profile().GetEffectiveLevel());
}

// The highlight moves on once a second, wraps past slot 2 and skips empty slots. Ids 0 and 1 both
// count as empty, which is why {0, 1, 0} ends at -1.
TEST_F(HudUpdate, SlotHighlightCyclesThroughTheSlotsThatHoldItems) {
    struct Case {
        std::int32_t ids[3];
        std::int32_t start;
        std::vector<std::int32_t> sequence;  // after each second
    };
    const Case cases[] = {
        {{2, 0, 3}, 0, {2, 0, 2}},
        {{2, 5, 3}, 1, {2, 0, 1}},
        {{0, 4, 1}, 1, {1, 1}},  // the only slot with an item keeps the highlight
        {{0, 1, 0}, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        profile().SlotId0 = c.ids[0];
        profile().SlotId1 = c.ids[1];
        profile().SlotId2 = c.ids[2];
        // The cases share one HUD, so both the slot and its timer are set again to give each a
        // full first second.
        ui.Hud.HighlightedSlot = c.start;
        ui.Hud.SlotHighlightTimer = 0.0f;
        std::vector<std::int32_t> seen;
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            Step(0.5f, 2);
            seen.push_back(ui.GetHighlightedSlot());
        }
        EXPECT_EQ(seen, c.sequence) << c.ids[0] << c.ids[1] << c.ids[2];
    }
}

// With all set, one empty slot is enough for no highlight, and id 1 counts as empty. Without it a
// partly filled set can get one, but {3, 1, 0} expects -1 although slot 0 holds id 3, so a plain
// search for the first filled slot would fail here.
TEST_F(HudUpdate, ResetSlotHighlightPicksTheFirstSlotOrNone) {
    struct Case {
        std::int32_t ids[3];
        bool all;
        std::int32_t expected;
    };
    const Case cases[] = {
        {{2, 3, 4}, true, 0},   {{2, 0, 4}, true, -1},  {{2, 1, 4}, true, -1}, {{0, 0, 5}, false, 2},
        {{0, 0, 0}, false, -1}, {{3, 1, 0}, false, -1}, {{0, 6, 7}, false, 1},
    };
    for (const Case& c : cases) {
        profile().SlotId0 = c.ids[0];
        profile().SlotId1 = c.ids[1];
        profile().SlotId2 = c.ids[2];
        // A nonzero start proves that the timer is cleared in every case, including those that end
        // with no highlight.
        ui.Hud.SlotHighlightTimer = 0.7f;
        ui.ResetSlotHighlight(c.all);
        EXPECT_EQ(ui.GetHighlightedSlot(), c.expected) << c.ids[0] << c.ids[1] << c.ids[2] << c.all;
        EXPECT_EQ(ui.Hud.SlotHighlightTimer, 0.0f);
    }
    ui.ClearHighlightedSlot();
    EXPECT_EQ(ui.GetHighlightedSlot(), -1);
}

// Frame 3 is the rest frame and a restart goes back to 0. Indexes 3 and -1 lie outside the three
// slots and must change nothing.
TEST_F(HudUpdate, SlotPulsesRestartAndStepToRest) {
    ui.ClearSlotPulse(1);
    ui.ClearSlotPulse(3);
    ui.ClearSlotPulse(-1);
    EXPECT_EQ(ui.Level.SlotPulses[0].Frame, 3);
    EXPECT_EQ(ui.Level.SlotPulses[1].Frame, 0);
    EXPECT_EQ(ui.Level.SlotPulses[2].Frame, 3);
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < 4; ++i) {
        Step(0.1f);
        frames.push_back(ui.Level.SlotPulses[1].Frame);
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 2, 3, 3}));
}

// The hold runs only once frame 5 is reached. Getting there takes 0.24 s, which would already have
// used up the 0.2 s; instead frame 5 stays for two more steps and gives way on the third.
TEST_F(HudUpdate, ItemValueDropHoldsAtFiveAndRiseShowsTwoFrames) {
    ui.Hud.ItemValueFrame = 8;
    ui.Hud.ItemValueHold = 0.2f;
    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < 10; ++i) {
        Step(0.08f);
        frames.push_back(ui.Hud.ItemValueFrame);
    }
    // 8 -> 7 -> 6 -> 5, held until the hold runs out, then 4, 3 and rest.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{7, 6, 5, 5, 5, 4, 3, 0, 0, 0}));

    ui.Hud.ItemValueFrame = 2;
    ui.Hud.ItemValueCountdown = 2;
    // Clears the time left from the drop so that the first step below is a full frame.
    ui.Hud.ItemValueFrameTimer = 0.0f;
    frames.clear();
    for (std::int32_t i = 0; i < 3; ++i) {
        Step(0.08f);
        frames.push_back(ui.Hud.ItemValueFrame);
    }
    EXPECT_EQ(frames, (std::vector<std::int32_t>{1, 0, 0}));
}

// The gain is divided by the capacity, so 1.0 of 4.0 gives 0.25. While the capacity is zero the
// gain stays zero instead of becoming a division by zero.
TEST_F(HudUpdate, GaugeGainIsAShareOfTheCapacityAndNeverInfinite) {
    ui.AddGaugeGain(1.0f, false);
    EXPECT_EQ(ui.Hud.GaugeGain, 0.0f) << "no capacity before the first weapon";
    ui.Hud.GaugeCapacity = 4.0f;
    ui.AddGaugeGain(1.0f, true);
    EXPECT_EQ(ui.Hud.GaugeGain, 0.25f);
    EXPECT_EQ(ui.Hud.GaugeFlashFrame, 2);
    Step(0.08f);
    EXPECT_EQ(ui.Hud.GaugeGain, 0.0f) << "the gain shows for one frame";
    // Together with the step before, 0.23 s have passed since the flash began.
    Step(0.15f);
    EXPECT_EQ(ui.Hud.GaugeFlashFrame, 0) << "the flash ends after 0.2 s";
}

// The chunk covers the bar between the health now and the health before the loss. Each end is
// truncated to whole units before subtracting: 8 / 10 of 47 is 37.6, so 37, and 5 / 10 is 23.5, so
// 23, leaving a width of 14.
TEST_F(HudUpdate, LossDelayMakesAChunkFromThePendingLossAndPushesTheOlderOne) {
    profile().MaxHealth = 10;
    profile().Health = 5;
    ui.Hud.HealthLossDelay = 1.0f;
    ui.Hud.PendingHealthLoss = 3;
    ui.Hud.PendingLossStartX = 38;
    // An older chunk is placed in the first entry so that the push to the second can be seen.
    ui.Health.HealthLossChunks[0].Frame = 0;
    ui.Health.HealthLossChunks[0].ScreenX = 99;
    Step(0.5f, 2);
    const HealthLossChunk& chunk = ui.Health.HealthLossChunks[0];
    EXPECT_EQ(chunk.Frame, 0);
    EXPECT_EQ(chunk.ScreenX, 38);
    EXPECT_EQ(chunk.BarStart, 23);       // 5 / 10 of 47
    EXPECT_EQ(chunk.BarWidth, 37 - 23);  // 8 / 10 of 47
    EXPECT_EQ(ui.Health.HealthLossChunks[1].ScreenX, 99) << "the older chunk moved on";
    EXPECT_EQ(ui.Hud.PendingHealthLoss, 0);
    Step(0.08f, 4);
    EXPECT_EQ(ui.Health.HealthLossChunks[0].Frame, -1) << "four frames, then idle";

    // Without a maximum the chunk has no length.
    profile().MaxHealth = 0;
    ui.Hud.HealthLossDelay = 0.1f;
    ui.Hud.PendingHealthLoss = 2;
    Step(0.1f);
    EXPECT_EQ(ui.Health.HealthLossChunks[0].BarStart, 0);
    EXPECT_EQ(ui.Health.HealthLossChunks[0].BarWidth, 0);
}

// The idle frame stands still while a change plays. The change ends on the third step, the fourth
// moves idle to 1, and eight more wrap it from 8 back to 0.
TEST_F(HudUpdate, SharedClockStepsTheRecoveryFramesAndLoopsTheMeterFlash) {
    ui.Hud.RecoveryChangeFrame = 1;
    std::vector<std::int32_t> change;
    for (std::int32_t i = 0; i < 4; ++i) {
        Step(0.05f);
        change.push_back(ui.Hud.RecoveryChangeFrame);
    }
    EXPECT_EQ(change, (std::vector<std::int32_t>{2, 3, 0, 0}));
    EXPECT_EQ(ui.Hud.RecoveryIdleFrame, 1) << "the idle frame waits for the change to end";
    Step(0.05f, 8);
    EXPECT_EQ(ui.Hud.RecoveryIdleFrame, 0) << "nine idle frames";

    // The last frame is taken from the catalog, so the loop check follows the atlas if frames are
    // added.
    const auto frames = static_cast<std::int32_t>(SpriteAtlasCatalog::Instance().GetPercentMeterRects().size());
    ui.Hud.MeterFlashFrame = frames - 1;
    Step(0.05f);
    EXPECT_EQ(ui.Hud.MeterFlashFrame, 8) << "the full meter loops from frame 8";
}

// The rate is fixed by the amount at hand: 0.3 at 1.0 per second drains in 0.3 s. The final steps
// would take off 0.45 from the remaining 0.2, so they also test the stop at zero.
TEST_F(HudUpdate, BossDamageRestsThenDrainsToZeroInAThirdOfASecond) {
    ui.Hud.BossDamage = 0.3f;
    ui.Hud.BossDamageTimer = 0.8f;
    Step(0.4f, 2);
    EXPECT_FLOAT_EQ(ui.Hud.BossDamage, 0.3f) << "resting";
    EXPECT_FLOAT_EQ(ui.Hud.BossDamageRate, 1.0f);
    Step(0.1f);
    EXPECT_NEAR(ui.Hud.BossDamage, 0.2f, 1e-6f);
    Step(0.15f, 3);
    EXPECT_EQ(ui.Hud.BossDamage, 0.0f) << "drained, never below zero";
}

// Values are read after each quarter second, so the toggles at 0.5 s and 1.0 s show up in the
// second and fourth entries.
TEST_F(HudUpdate, BlinkTogglesEveryHalfSecond) {
    std::vector<bool> blink;
    for (std::int32_t i = 0; i < 4; ++i) {
        Step(0.25f);
        blink.push_back(ui.Hud.BlinkOn);
    }
    EXPECT_EQ(blink, (std::vector<bool>{false, true, true, false}));
}

}  // namespace
}  // namespace game::interfacetest
