/*
 * Steps a ScreenTransition in sixtieths of a second and checks when it covers, waits, idles,
 * reveals and clears. State 3 is the covered screen still waiting, state 1 a reveal still holding,
 * and state 0 no cover, though a burst or title card can still keep the screen from being clear.
 * The fakes record outside calls as text, which the tests count to see when an atlas is unloaded
 * or a sound played. Timings that add up many steps are often given as ranges, because 1/60 is not
 * exact in a float.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "game/core/ScreenTransition.h"
#include "tests/support/game/FakeGameSeams.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;

class ScreenTransitionTest : public ::testing::Test {
protected:
    // Updates until the condition holds; answers how many updates that took (-1 when never).
    int UpdatesUntil(const std::function<bool()>& condition, int limit = 1000) {
        // The condition is tested before each update, so the answer is the number of updates
        // actually made, and 0 when it already holds.
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return i;
            }
            t.Update(Step);
        }
        // The loop leaves the state after the last update untested, so it is tested here.
        return condition() ? limit : -1;
    }
    // Matches whole entries, argument included, over everything recorded since the fixture was
    // built, so counts add up within a test.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : fakes.trace.Calls()) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    testsupport::FakeGameSeams fakes;
    ScreenTransition& t = fakes.transition;
};

TEST_F(ScreenTransitionTest, PlainCoverIsIdleOneUpdateAfterItsWipe) {
    t.Start(false);
    // 14 updates of 1/60 s pass 0.225 s; the next one idles.
    EXPECT_EQ(UpdatesUntil([&] { return t.State() == 3; }), 14);
    EXPECT_TRUE(t.IsBusy());
    EXPECT_FALSE(t.IsCoveredIdle());
    t.Update(Step);
    EXPECT_TRUE(t.IsCoveredIdle());
    // Start(false) covers without unloading the atlas; Start(true) in the next test does unload
    // it.
    EXPECT_EQ(Count("UnloadAtlas 0"), 0);
}

TEST_F(ScreenTransitionTest, CoverWithReleaseWaitsTwoReleasesThenWaitsTwoMore) {
    t.Start(true);
    ASSERT_EQ(UpdatesUntil([&] { return t.State() == 3; }), 14);
    // After the 14 updates of the wipe, two pass with no release, the 17th unloads the atlas, the
    // 18th still waits and the 19th idles.
    t.Update(Step);
    t.Update(Step);
    EXPECT_EQ(Count("UnloadAtlas 0"), 0);
    t.Update(Step);
    EXPECT_EQ(Count("UnloadAtlas 0"), 1);
    EXPECT_EQ(t.State(), 3);
    t.Update(Step);
    EXPECT_EQ(t.State(), 3);
    t.Update(Step);
    EXPECT_TRUE(t.IsCoveredIdle());
    EXPECT_EQ(Count("UnloadAtlas 0"), 1);
}

TEST_F(ScreenTransitionTest, HeldCoverKeepsItsHoldAcrossTheRelease) {
    t.StartHeldCover();
    ASSERT_EQ(UpdatesUntil([&] { return t.State() == 3; }), 14);
    const int idle = UpdatesUntil([&] { return t.IsCoveredIdle(); });
    EXPECT_EQ(Count("UnloadAtlas 0"), 1);
    // Two waiting updates, then about 0.85 s of hold (51 steps), then the idle update.
    EXPECT_GE(idle, 2 + 51);
    // The spare steps leave room for the idle update and for rounding in the summed time.
    EXPECT_LE(idle, 2 + 53);
}

TEST_F(ScreenTransitionTest, RevealWaitsForTheLoadingOverlayAndItsSignal) {
    t.Start(false);
    UpdatesUntil([&] { return t.IsCoveredIdle(); });
    t.ShowLoadingOverlay();
    t.StartReveal(true);
    // 200 updates are over 3.3 s, longer than the whole hold, so an unchanged hold proves that the
    // overlay stops the clock.
    for (int i = 0; i < 200; ++i) {
        t.Update(Step);
    }
    EXPECT_EQ(t.State(), 1);
    EXPECT_FLOAT_EQ(t.Hold(), 3.0f);
    EXPECT_FLOAT_EQ(t.TitleCardTimer(), 0.0f);
    EXPECT_TRUE(t.IsBusy());
    t.SignalLoadFinished();
    // The overlay goes at once, but the signal stays pending until the next update takes it.
    EXPECT_FALSE(t.IsLoadingOverlayShown());
    EXPECT_TRUE(t.IsBusy()) << "a pending signal keeps the screen busy";
    t.Update(Step);
    EXPECT_FLOAT_EQ(t.Hold(), 3.0f) << "consuming the signal costs one update";
    // A reveal that is merely holding does not count as busy.
    EXPECT_FALSE(t.IsBusy());
    t.Update(Step);
    EXPECT_LT(t.Hold(), 3.0f);
}

TEST_F(ScreenTransitionTest, TitleCardRevealHoldsThreeSecondsAndStaysUntilClosed) {
    t.StartReveal(true);
    const int held = UpdatesUntil([&] { return !t.IsHolding(); });
    // Three seconds are 180 steps, with one more allowed for rounding.
    EXPECT_GE(held, 180);
    EXPECT_LE(held, 181);
    // 5 is the last bar frame; the table test below shows that 6 is refused.
    EXPECT_EQ(t.TitleCardBarFrame(), 5);
    EXPECT_FLOAT_EQ(t.TitleCardTimer(), 1.1f);
    EXPECT_EQ(UpdatesUntil([&] { return t.State() == 0; }), 14);
    EXPECT_FALSE(t.IsClear()) << "the card stays over the new screen";
    t.CloseTitleCard();
    // Closing cuts the timer from 1.1 to 0.15 s, about 9 steps of fading out.
    EXPECT_FLOAT_EQ(t.TitleCardTimer(), 0.15f);
    const int closing = UpdatesUntil([&] { return t.IsClear(); });
    EXPECT_GE(closing, 9);
    EXPECT_LE(closing, 10) << "0.15 s at most, in single precision";
}

TEST_F(ScreenTransitionTest, TitleCardFadesInFromPointThreeSeconds) {
    t.StartReveal(true);
    // 17 updates reach 0.283 s, just short of the fade; the 7 after them reach 0.4 s.
    for (int i = 0; i < 17; ++i) {
        t.Update(Step);
    }
    EXPECT_EQ(t.TitleCardBarFrame(), 0) << "bars wait for the fade";
    for (int i = 0; i < 7; ++i) {
        t.Update(Step);
    }
    EXPECT_EQ(t.TitleCardBarFrame(), 1);
}

TEST_F(ScreenTransitionTest, BurstBCoversAtItsFifteenthFrame) {
    struct Case {
        bool scoreFlag;
        const char* sound;
    };
    for (const Case c : {Case{false, "PlaySound 58"}, Case{true, "PlaySound 61"}}) {
        SCOPED_TRACE(c.sound);
        fakes.services.optionScoreFlag = c.scoreFlag;
        // Both cases share one transition, and the first leaves it covered, so it is set back to
        // clear.
        t.SetState(0);
        t.StartAnimationB(100.0f, 80.0f);
        EXPECT_FALSE(t.IsClear());
        UpdatesUntil([&] { return t.FrameB() == 14; });
        EXPECT_EQ(t.State(), 0);
        EXPECT_FALSE(t.IsPastCoverPoint());
        UpdatesUntil([&] { return t.FrameB() == 15; });
        EXPECT_EQ(t.State(), 3) << "covered at once, no wipe";
        EXPECT_TRUE(t.IsPastCoverPoint());
        EXPECT_TRUE(t.ShouldFlashBars());
        EXPECT_EQ(Count(c.sound), 1);
        // The trace is not emptied between the cases, so the second case sees the first one's stop
        // as well.
        EXPECT_EQ(Count("StopCurrentMusic"), c.scoreFlag ? 2 : 1);
        // A negative frame means that no burst is running.
        UpdatesUntil([&] { return t.FrameB() < 0; });
        EXPECT_FALSE(t.ShouldFlashBars());
        EXPECT_NE(UpdatesUntil([&] { return t.IsCoveredIdle(); }), -1);
    }
}

TEST_F(ScreenTransitionTest, ReducedFlashingNeverFlashesTheBars) {
    fakes.menus.settings.SetReduceFlashing(true);
    t.StartCoverWithAnimationA(0, 10.0f, 20.0f);
    bool flashed = false;
    // Two seconds run well past frame 11, where the flash would come.
    for (int i = 0; i < 120; ++i) {
        t.Update(Step);
        flashed = flashed || t.ShouldFlashBars();
    }
    EXPECT_FALSE(flashed);

    fakes.menus.settings.SetReduceFlashing(false);
    t.StartCoverWithAnimationA(0, 10.0f, 20.0f);
    // The same burst does flash with the setting off, so the check above is not passing for want
    // of a flash. The count also shows that the burst started again from its first frame.
    EXPECT_EQ(UpdatesUntil([&] { return t.ShouldFlashBars(); }), 66) << "frame 11 after 11 x 0.1 s";
}

TEST_F(ScreenTransitionTest, BurstAKeepsTheCoverUntilItEnds) {
    t.StartCoverWithAnimationA(1, 10.0f, 20.0f);
    UpdatesUntil([&] { return t.State() == 3; });
    // The wipe is done long before the burst, and state 3 lasts until the burst has ended.
    EXPECT_GE(t.FrameA(), 0);
    const int ended = UpdatesUntil([&] { return t.FrameA() < 0; });
    EXPECT_EQ(t.State(), 3);
    EXPECT_GT(ended, 60);
    // Two waits, then the burst's 0.3 s hold survives the release.
    const int idle = UpdatesUntil([&] { return t.IsCoveredIdle(); });
    // 0.3 s is 18 steps.
    EXPECT_GE(idle, 2 + 18);
}

TEST_F(ScreenTransitionTest, LoadingIndicatorShowsOnlyAfterASecond) {
    t.ShowLoadingOverlay();
    for (int i = 0; i < 59; ++i) {
        t.Update(Step);
    }
    EXPECT_EQ(fakes.menus.indicatorUpdates, 0);
    // Two updates, since sixty summed steps may fall just short of one second.
    t.Update(Step);
    t.Update(Step);
    EXPECT_GE(fakes.menus.indicatorUpdates, 1);
    EXPECT_FLOAT_EQ(t.OverlayFade(), 1.0f);

    // A task that signals within its first second never shows it.
    fakes.menus.indicatorUpdates = 0;
    t.SignalLoadFinished();
    // Takes the pending signal, so that the next overlay starts without it.
    t.Update(Step);
    t.ShowLoadingOverlay();
    for (int i = 0; i < 30; ++i) {
        t.Update(Step);
    }
    t.SignalLoadFinished();
    // The two loops make 90 updates, more than a second, so the overlay's time must have stopped
    // at the signal.
    for (int i = 0; i < 60; ++i) {
        t.Update(Step);
    }
    EXPECT_EQ(fakes.menus.indicatorUpdates, 0);
}

TEST_F(ScreenTransitionTest, TablesAnswerTheirRectanglesAndRefuseOutOfRange) {
    EXPECT_EQ(ScreenTransition::WipeStrip(3), fw::IntRect(1984, 0, 16, 270));
    // Frame 15 starts at 15 x 128 = 1920.
    EXPECT_EQ(ScreenTransition::BurstFrameA(15), fw::IntRect(1920, 848, 128, 176));
    EXPECT_EQ(ScreenTransition::BurstFrameB(20), fw::IntRect(1920, 1808, 96, 112));
    EXPECT_EQ(ScreenTransition::TitleCardText(11, 6), fw::IntRect(1136, 1722, 58, 19));
    EXPECT_EQ(ScreenTransition::TitleCardText(4, 2), fw::IntRect(544, 1501, 167, 17));
    EXPECT_EQ(ScreenTransition::TitleCardBar(7, 5), fw::IntRect(962, 295, 46, 3));
    // A mode without an icon answers an empty rectangle, which is not an error.
    EXPECT_EQ(t.GetTitleIconRect(1), fw::IntRect(0, 0, 0, 0));
    EXPECT_EQ(t.GetTitleIconRect(7), fw::IntRect(698, 290, 12, 8));
    EXPECT_EQ(t.GetTitleCardIcon(3, 1), fw::IntRect(625, 251, 7, 6));
    EXPECT_THROW(ScreenTransition::TitleCardText(12, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(ScreenTransition::TitleCardText(0, 8), fw::IndexOutOfRangeError);
    EXPECT_THROW(t.GetTitleCardIcon(-1, 0), fw::IndexOutOfRangeError);
    EXPECT_THROW(ScreenTransition::TitleCardBar(0, 6), fw::IndexOutOfRangeError);
}

TEST_F(ScreenTransitionTest, LoadAtlasAsksForTheStripAndTitleSheets) {
    t.LoadAtlas();
    // Comparing the whole list also fixes the order and rules out further requests.
    EXPECT_EQ(fakes.trace.Calls(), (std::vector<std::string>{"EnsureTexture 0 3", "EnsureTexture 2 3"}));
}

}  // namespace
}  // namespace game
