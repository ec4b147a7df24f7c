/*
 * Checks how GameRoot turns measured frame times into fixed 1/60 s steps, and how the frame rate
 * modes and the F2 key act. Update adds each measured time to a bank, runs the whole steps it
 * holds and keeps the rest, with special handling for the first update, stalls, jitter and an
 * overfull bank. Since the bank carries over between updates, tests that need exact counts call
 * Settle first. The mode tests read the result back from the device manager and the host.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/KeyboardInput.h"
#include "game/core/GameRoot.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

using testsupport::GameRootFixture;

class GameRootTimingTest : public GameRootFixture {
protected:
    // Steps run by one update of the given measured length.
    int UpdateWith(double seconds) {
        const int before = fakes->services.steps;
        // FrameTime counts 100 ns ticks, so 0.06 s becomes 600000. Rounding matters for 1/60 s,
        // which becomes 166667 and would be cut to 166666.
        root->Update(fw::FrameTime(0, static_cast<std::int64_t>(std::llround(seconds * 1e7))));
        return fakes->services.steps - before;
    }
    // Empties the bank the way the game does: by passing 8/60.
    void Settle() {
        // On a new root the first 0.13 is discarded, the second runs 7 steps and banks 0.0133, and
        // the third brings the bank to 0.1433, past 0.1333, which empties it. The check for zero
        // steps keeps a new root from passing as settled before its first update.
        while (root->StepAccumulator() != 0.0 || fakes->services.steps == 0) {
            UpdateWith(0.13);
        }
    }
};

TEST_F(GameRootTimingTest, FirstUpdateDiscardsWhatItMeasured) {
    EXPECT_EQ(UpdateWith(0.06), 0);
    EXPECT_EQ(root->StepAccumulator(), 0.0);
    EXPECT_EQ(UpdateWith(0.06), 3);
}

TEST_F(GameRootTimingTest, MeasuredFramesBecomeSteps) {
    struct Case {
        const char* what;
        double seconds;
        int steps;
        double banked;
    };
    // The 0.2 s stall counts as 1/60 s and still gives a step, unlike a bank that grows past 8/60,
    // which gives none.
    const std::vector<Case> cases = {
        {"a long stall counts as one frame", 0.2, 1, 0.0},
        {"0.12 s from empty runs seven", 0.12, 7, 0.12 - 7.0 / 60.0},
        {"a negative time adds nothing", -0.01, 0, 0.0},
        {"zero adds nothing", 0.0, 0, 0.0},
        {"exactly one step", 1.0 / 60.0, 1, 0.0},
        {"jitter near 1/60 snaps to it", 1.0 / 60.0 + 0.00015, 1, 0.0},
        {"jitter near 1/120 snaps to it", 1.0 / 120.0 - 0.00015, 0, 1.0 / 120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle();
        ASSERT_EQ(root->StepAccumulator(), 0.0);
        EXPECT_EQ(UpdateWith(c.seconds), c.steps);
        // The tolerance is finer than one tick. It holds because 0.12 s is a whole number of ticks
        // and the times near 1/60 and 1/120 snap to the exact fraction.
        EXPECT_NEAR(root->StepAccumulator(), c.banked, 1e-9);
    }
}

TEST_F(GameRootTimingTest, SnappedFramesBankNothingOverALongRun) {
    Settle();
    int steps = 0;
    for (int i = 0; i < 600; ++i) {
        steps += UpdateWith(1.0 / 60.0 + (i % 2 == 0 ? 0.00018 : -0.00018));
    }
    EXPECT_EQ(steps, 600);
    EXPECT_EQ(root->StepAccumulator(), 0.0);
}

TEST_F(GameRootTimingTest, BankPastEightFramesIsThrownAway) {
    Settle();
    // Alone, 0.132 stays under 8/60 (0.1333); the rest left by this update is what tips the next
    // one over.
    EXPECT_EQ(UpdateWith(0.12), 7);
    // 0.0033 banked plus 0.132 passes 8/60: no step, nothing kept.
    EXPECT_EQ(UpdateWith(0.132), 0);
    EXPECT_EQ(root->StepAccumulator(), 0.0);
}

TEST_F(GameRootTimingTest, FrameRateModesSetSyncFixedStepAndTarget) {
    struct Case {
        std::int32_t mode;
        bool vsync;
        bool fixed;
        std::int64_t target;
    };
    const std::vector<Case> cases = {{0, true, false, 170'000}, {1, false, true, 170'000}, {2, false, true, 130'000},
                                     {3, false, true, 70'000},  {4, false, true, 60'000},  {5, false, true, 40'000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        root->SetTargetElapsedTime(fw::GameHost::DefaultTargetElapsedTime);
        // Moves to a different mode first, so that setting the case's mode is a real change and
        // raises the request again after it was lowered.
        fakes->menus.settings.SetFrameRateMode(c.mode == 0 ? 1 : 0);
        GameRoot::FrameRateChangeRequested = false;
        fakes->menus.settings.SetFrameRateMode(c.mode);
        ASSERT_TRUE(GameRoot::FrameRateChangeRequested);
        root->StepFrame(1.0f / 60.0f);
        EXPECT_FALSE(GameRoot::FrameRateChangeRequested);
        EXPECT_EQ(root->DeviceManagerOf().VerticalSync(), c.vsync);
        // The window's swap waits for a refresh only with vertical sync.
        EXPECT_EQ(root->DeviceManagerOf().Device()->Settings().GetIntervalSetting(), c.vsync ? 1 : 3);
        EXPECT_EQ(root->FixedStep(), c.fixed);
        EXPECT_EQ(root->TargetElapsedTime(), c.target);
    }
}

TEST_F(GameRootTimingTest, ModeSixKeepsTheTargetAndModeSevenChangesNothing) {
    // Mode 3 leaves a target of 70'000 and a fixed step, so the checks can tell that mode 6 drops
    // the fixed step but keeps the target.
    root->ApplyFrameRateMode(3);
    root->ApplyFrameRateMode(6);
    EXPECT_FALSE(root->DeviceManagerOf().VerticalSync());
    EXPECT_FALSE(root->FixedStep());
    EXPECT_EQ(root->TargetElapsedTime(), 70'000);

    root->ApplyFrameRateMode(0);
    root->ApplyFrameRateMode(7);
    root->ApplyFrameRateMode(-1);
    EXPECT_TRUE(root->DeviceManagerOf().VerticalSync());
    EXPECT_FALSE(root->FixedStep());
    EXPECT_EQ(root->TargetElapsedTime(), 170'000);
}

TEST_F(GameRootTimingTest, HeldF2TogglesTheFrameRateOnce) {
    const auto press = [](bool down) {
        fw::KeyboardInput::SetKeys(down ? std::make_shared<const std::vector<std::int32_t>>(
                                              std::vector<std::int32_t>{GameRoot::F2Key})
                                        : nullptr);
    };
    press(true);
    Steps(5);
    EXPECT_TRUE(GameRoot::ShowFrameRate);
    // The toggle acts on the press, not while the key is held, so a release has to be seen before
    // F2 counts again.
    press(false);
    Steps(2);
    EXPECT_TRUE(GameRoot::ShowFrameRate);
    press(true);
    Steps(3);
    EXPECT_FALSE(GameRoot::ShowFrameRate);
}

}  // namespace
}  // namespace game
