/*
 * Steps a prepared floor through Update and checks which steps run and how fast its clocks move.
 * The fixture supplies the floor, settings and profile, and Play advances a number of frames,
 * sixty of them making one second. Tests set fields on the floor or on other singletons, advance,
 * then read clocks, meters and input back. Game speed, pause and hit pause each act on different
 * clocks, which is why the tests read several of them. Where the moment inside a frame matters,
 * updateStepObserver reports the number of each step as it is reached.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "game/floors/Floor.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/SmallSingletonC.h"
#include "game/world/EffectPool.h"
#include "tests/game/floors/FloorPlayFixture.h"

namespace game::floortest {
namespace {

using FloorUpdateTest = FloorPlayTest;

// Both ends are included: Steps(1, 8) gives eight numbers. The last may not lie more than one
// below the first, or the size would wrap to a huge unsigned value.
std::vector<std::int32_t> Steps(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> steps(static_cast<std::size_t>(last - first + 1));
    std::iota(steps.begin(), steps.end(), first);
    return steps;
}

TEST_F(FloorUpdateTest, RunsItsStepsInOrderAndStopsEarlyWhenPausedOrNotReady) {
    std::vector<std::int32_t> seen;
    // The observer holds a reference to a local vector, so it is removed before the test returns.
    floor.updateStepObserver = [&seen](std::int32_t step) { seen.push_back(step); };
    floor.Update(Step, true);
    EXPECT_EQ(seen, Steps(1, 27));

    seen.clear();
    floor.pauseOpen = true;
    floor.Update(Step, true);
    EXPECT_EQ(seen, Steps(1, 8));

    seen.clear();
    // The pause is still open here, so stopping after step 1 shows that readiness is tested before
    // the pause.
    floor.ready = false;
    floor.Update(Step, true);
    EXPECT_EQ(seen, Steps(1, 1));
    floor.updateStepObserver = nullptr;
}

TEST_F(FloorUpdateTest, GameSpeedScalesTheRunClock) {
    struct Case {
        std::int32_t speed;
        float factor;
    };
    // The factor is the speed divided by 10: at 15, sixty frames add 1.5 s to the run clock.
    for (const Case& c : {Case{10, 1.0f}, Case{15, 1.5f}, Case{5, 0.5f}, Case{1, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        settings.SetGameSpeed(c.speed);
        profile.RunTime = 0.0f;
        Play(60);
        EXPECT_NEAR(profile.RunTime, c.factor, 1e-4f);
    }
}

TEST_F(FloorUpdateTest, PausedRunClockStandsWhileTheShownTimerRuns) {
    floor.pauseOpen = true;
    profile.RunTime = profile.DisplayTimer = 0.0f;
    Play(30);
    EXPECT_EQ(profile.RunTime, 0.0f);
    EXPECT_NEAR(profile.DisplayTimer, 0.5f, 1e-4f);
}

// World time shows in the gauge clock, which runs in an uncleared room while run flag 1 is held.
TEST_F(FloorUpdateTest, HitPauseFreezesWorldTimeThenSlowsIt) {
    // A live actor keeps the room uncleared, without which the gauge clock would stand still for
    // another reason than the hit pause.
    AddLiveActor(Current());
    profile.RunFlags = std::uint64_t{1} << 1;
    SmallSingletonC& hitPause = SmallSingletonC::Instance();
    hitPause.SelectedFreeze = 0.1f;
    hitPause.SelectedSlow = 0.5f;
    hitPause.Timer = 0.6f;
    Play(11);
    EXPECT_EQ(floor.gaugeClock, 0.0f) << "frozen for the first 0.2 s";
    // Frames 12 to 36 end at 0.6 s, the length given to the timer. The tolerance is one frame at a
    // fifth of the speed.
    Play(25);
    // 0.4 s at a fifth of the speed, give or take the step on the boundary.
    EXPECT_NEAR(floor.gaugeClock, 0.08f, 0.2f * Step + 1e-5f);
    // Two frames carry the clock past the end of the hit pause, so the next six are measured at
    // full rate.
    Play(2);
    const float slowed = floor.gaugeClock;
    Play(6);
    EXPECT_NEAR(floor.gaugeClock - slowed, 6.0f * Step, 1e-5f) << "then world time runs with game time";
}

TEST_F(FloorUpdateTest, SuperMeterFillsInSixtySecondsOfFightAtStepZero) {
    AddLiveActor(Current());
    profile.UnlockedOptions = profile.EnabledOptions = 1u << 7;
    profile.SuperStep = 0;
    profile.SpecialMeter = 0.0f;
    const EffectPool& layer = EffectsManager::Instance().Layer(1);
    // The texture index of the effect added last, or -1 while the layer is empty.
    const auto newest = [&layer] { return layer.Count() > 0 ? layer.At(layer.Count() - 1).definition->textureIndex : -1; };
    // 3535 frames bring the meter to about 98.2, five frames before the 59 s mark. From there the
    // test goes frame by frame, because the warning is the newest effect only until another
    // follows it.
    Play(59 * 60 - 5);
    EXPECT_NEAR(profile.SpecialMeter, 100.0f * (59.0f * 60.0f - 5.0f) / 3600.0f, 0.05f);
    std::int32_t steps = 59 * 60 - 5;
    bool warned = false;
    // The limit of 61 s ends the loop if the meter never fills.
    while (profile.SpecialMeter < 100.0f && steps < 61 * 60) {
        Play(1);
        ++steps;
        // A second before the meter is full (the length of effect 114) the warning shows.
        warned = warned || newest() == 114;
    }
    EXPECT_NEAR(static_cast<float>(steps), 3600.0f, 2.0f);
    EXPECT_EQ(profile.SpecialMeter, 100.0f);
    EXPECT_TRUE(warned);
    EXPECT_EQ(newest(), 115) << "the full meter shows effect 115";
    const std::int32_t shown = layer.Count();
    Play(1);
    EXPECT_EQ(layer.Count(), shown) << "once";
}

TEST_F(FloorUpdateTest, SuperMeterStepIsClampedSoTheFillTimeStaysPositive) {
    AddLiveActor(Current());
    profile.UnlockedOptions = profile.EnabledOptions = 1u << 7;
    struct Case {
        std::int32_t step;
        float seconds;
    };
    // T = 60 (1 - 0.07 k), with k clamped to 0-14.
    for (const Case& c : {Case{10, 18.0f}, Case{14, 1.2f}, Case{15, 1.2f}, Case{40, 1.2f}, Case{-3, 60.0f}}) {
        SCOPED_TRACE(c.step);
        profile.SuperStep = c.step;
        profile.SpecialMeter = 0.0f;
        Play(30);
        // Thirty frames are half a second, so the 18 s case reaches about 2.8 and the 1.2 s case
        // about 41.7, below the full mark in each case.
        EXPECT_NEAR(profile.SpecialMeter, 100.0f * 0.5f / c.seconds, 1e-3f);
        EXPECT_GE(profile.SpecialMeter, 0.0f);
    }
}

TEST_F(FloorUpdateTest, GuidedLevelHoldsBackActionsUntilTheirLessons) {
    profile.GameMode = 4;
    struct Case {
        std::int32_t state;
        std::int32_t entry;
        bool reaches;
    };
    // The lessons themselves (states 11, 14 and 20) move on when their action is pressed, before the
    // gate reads the state; the states just before them hold.
    for (const Case& c : {Case{10, 2, false}, Case{12, 2, true}, Case{13, 3, false}, Case{15, 3, true},
                          Case{19, 4, false}, Case{21, 4, true}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " entry " << c.entry);
        GuidePresenter::ResetForTests(c.state);
        // Stays -1 if the update never gets to step 18, which then fails the state check.
        std::int32_t gateState = -1;
        floor.updateStepObserver = [&](std::int32_t step) {
            if (step == 18) {
                gateState = GuidePresenter::Instance().GetState();
            }
        };
        floor.SetActionPressed(c.entry, true);
        floor.Update(Step, true);
        // The observer refers to this pass's gateState, so it is removed before that variable goes
        // out of scope.
        floor.updateStepObserver = nullptr;
        EXPECT_EQ(gateState, c.state) << "the guide keeps its state up to the gate";
        EXPECT_EQ(floor.GetActionPressed(c.entry), c.reaches);
        floor.SetActionPressed(c.entry, false);
    }
}

TEST_F(FloorUpdateTest, PauseTogglesOnAFreshPressButNotWithBackOverAnOpenPanel) {
    floor.SetPauseInput(true);
    floor.Update(Step, true);
    EXPECT_TRUE(floor.IsPauseOpen());
    EXPECT_EQ(floor.pauseBlinkFrame, 1);
    floor.Update(Step, true);
    EXPECT_TRUE(floor.IsPauseOpen()) << "a held press toggles once";
    // A frame with the input released is needed before another press counts as fresh.
    floor.SetPauseInput(false);
    floor.Update(Step, true);
    floor.SetPauseInput(true);
    floor.Update(Step, true);
    EXPECT_FALSE(floor.IsPauseOpen());

    floor.SetPauseInput(false);
    floor.Update(Step, true);
    // Pause and back arrive in the same frame over an open panel; the pause must stay closed.
    floor.actionPanelOpen = true;
    floor.SetPauseInput(true);
    floor.SetBackInput(true);
    floor.Update(Step, true);
    EXPECT_FALSE(floor.IsPauseOpen());
}

TEST_F(FloorUpdateTest, AnEndedRunClearsInputAndCannotBePaused) {
    floor.EnterGameOver();
    floor.SetPauseInput(true);
    floor.SetActionPressed(1, true);
    floor.Update(Step, true);
    EXPECT_FALSE(floor.IsPauseOpen());
    EXPECT_FALSE(floor.GetActionPressed(1));
}

TEST_F(FloorUpdateTest, BurstRunsItsFirstFramesOnGameTimeThroughAFrozenHitPause) {
    SmallSingletonC& hitPause = SmallSingletonC::Instance();
    // The freeze outlasts the 42 frames (0.7 s) played here, so world time stands throughout and
    // the first two burst frames can come from game time alone.
    hitPause.SelectedFreeze = 1.0f;
    hitPause.SelectedSlow = 2.0f;
    hitPause.Timer = 3.0f;
    floor.StartBurst(fw::Vec2f(10.0f, 20.0f), false);
    Play(12);
    EXPECT_EQ(floor.burstFrame, 2);
    Play(30);
    EXPECT_EQ(floor.burstFrame, 2) << "later frames wait for world time";
}

}  // namespace
}  // namespace game::floortest
