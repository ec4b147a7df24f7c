/*
 * Checks the arithmetic of the host's tick: how clock time becomes fixed steps, how lag sets and
 * clears the running-slowly flag, and what survives an exit request or an exception. The fixture
 * starts a game before each test, and TickAfter moves the clock and ticks once. Time that does not
 * fill a step stays in AccumulatedTicks for the next tick. A normal tick runs the steps due and
 * then draws once with their summed time. The game's updates and draws lists keep the time values
 * of each call, so expectations can be exact to the tick.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "framework/host/TouchInputState.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

using testsupport::RecordingGame;
using testsupport::TestPlatform;

// One fixed step in units of 100 ns; 10'000 make a millisecond, so this is about 16.7 ms.
constexpr std::int64_t Target = 166'667;

class GameHostLoop : public testsupport::HostFixture {
protected:
    // Clearing the trace drops the start-up calls, so counts in the tests begin with a host that
    // is initialised but has not ticked.
    void SetUp() override {
        HostFixture::SetUp();
        game = std::make_unique<RecordingGame>(trace, clock);
        game->Run();
        trace.Clear();
    }
    // The game works on the fixture's trace and clock, so it is destroyed before the base fixture
    // is torn down.
    void TearDown() override {
        game.reset();
        HostFixture::TearDown();
    }

    void TickAfter(std::int64_t ticks) {
        clock.Advance(ticks);
        game->Tick();
    }

    std::unique_ptr<RecordingGame> game;
};

// Steps that arrive on time leave neither lag nor a remainder, and the loop has no reason to
// sleep.
TEST_F(GameHostLoop, OnTimeTicksRunOneUpdateAndOneDrawEach) {
    for (int frame = 1; frame <= 3; ++frame) {
        TickAfter(Target);
        ASSERT_EQ(game->updates.size(), static_cast<std::size_t>(frame));
        EXPECT_EQ(game->updates.back().elapsed, Target);
        EXPECT_EQ(game->updates.back().total, Target * frame);
        ASSERT_EQ(game->draws.size(), static_cast<std::size_t>(frame));
        EXPECT_EQ(game->draws.back().elapsed, Target);
        EXPECT_FALSE(game->draws.back().runningSlowly);
    }
    EXPECT_EQ(game->Lag(), 0);
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_EQ(game->AccumulatedTicks(), 0);
}

TEST_F(GameHostLoop, EarlyTickSleepsOnlyWhileTwoMillisecondsOrMoreRemain) {
    struct Case {
        std::int64_t early;
        std::size_t sleeps;
    };
    // Each reading of the clock takes 0.1 ms, so the loop gets there without sleeping below 2 ms.
    for (const Case c : {Case{19'999, 0}, Case{20'000, 1}, Case{50'000, 3}}) {
        SCOPED_TRACE(c.early);
        // Readings are free during the reset, so they do not eat into the exact distance to the
        // step that each case sets up.
        clock.SetReadStep(0);
        game->ResetElapsedTime();
        clock.ClearSleeps();
        game->updates.clear();
        clock.SetReadStep(1'000);
        TickAfter(Target - c.early);
        // Each sleep is 1 ms. Starting 50'000 ticks early, three sleeps bring the rest below
        // 20'000, and the readings cover what is left; at 19'999 there is no sleep at all.
        EXPECT_EQ(clock.Sleeps(), std::vector<std::int32_t>(c.sleeps, 1));
        EXPECT_EQ(game->updates.size(), 1u);
    }
}

// Both stalls count as 5'000'000 ticks. That holds 29 whole steps, 29 * 166'667 = 4'833'343, and
// leaves 166'657. With the first tick's update this makes 30, and the lag is 29 - 1 = 28. The flag
// is set after the steps, so the last update still sees false while the draw sees true.
TEST_F(GameHostLoop, StallIsCappedAndRunsTwentyNineUpdates) {
    for (const std::int64_t stall : {std::int64_t{5'000'000}, std::int64_t{60'000'000}}) {
        SCOPED_TRACE(stall);
        game.reset();
        game = std::make_unique<RecordingGame>(trace, clock);
        game->Run();
        TickAfter(Target);
        TickAfter(stall);
        ASSERT_EQ(game->updates.size(), 30u);
        EXPECT_FALSE(game->updates.back().runningSlowly);
        EXPECT_EQ(game->Lag(), 28);
        EXPECT_TRUE(game->Time().RunningSlowly);
        ASSERT_EQ(game->draws.size(), 2u);
        EXPECT_EQ(game->draws[1].elapsed, 29 * Target);
        EXPECT_EQ(game->draws[1].elapsed, 4'833'343);
        EXPECT_TRUE(game->draws[1].runningSlowly);
        EXPECT_EQ(game->Time().Total, Target + 4'833'343);
        EXPECT_EQ(game->AccumulatedTicks(), 166'657);
    }
}

// The flag is judged before a single-step tick takes one off the lag. The tick that brings the lag
// from 1 to 0 therefore still reports running slowly, and the one after it clears the flag.
TEST_F(GameHostLoop, RunningSlowlyClearsOnTheTickAfterLagReachesZero) {
    TickAfter(5'000'000);
    ASSERT_EQ(game->Lag(), 28);
    // Completing the residue makes the next tick a single step.
    TickAfter(Target - 166'657);
    EXPECT_EQ(game->Lag(), 27);
    for (int i = 0; i < 27; ++i) {
        TickAfter(Target);
    }
    EXPECT_EQ(game->Lag(), 0);
    EXPECT_TRUE(game->Time().RunningSlowly);
    TickAfter(Target);
    EXPECT_FALSE(game->Time().RunningSlowly);
    EXPECT_FALSE(game->draws.back().runningSlowly);
    EXPECT_EQ(game->Lag(), 0);
}

// A tick adds its steps minus one to the lag: five steps give 4, below the threshold of 5, and two
// more give 5. Only a single-step tick lowers the lag, so it stays at 5.
TEST_F(GameHostLoop, LagOfFiveFromATwoStepTickSetsTheFlagWithoutDecrement) {
    TickAfter(5 * Target);
    EXPECT_EQ(game->Lag(), 4);
    EXPECT_FALSE(game->Time().RunningSlowly);
    TickAfter(2 * Target);
    EXPECT_EQ(game->Lag(), 5);
    EXPECT_TRUE(game->Time().RunningSlowly);
}

// Without a fixed step, each tick makes one update of whatever time has passed, even 0. The cap
// still applies: 7'000'000 becomes 5'000'000, so the total is 123'456 + 5'000'000 = 5'123'456.
TEST_F(GameHostLoop, VariableStepRunsOneUpdateOfTheMeasuredTime) {
    game->SetFixedStep(false);
    TickAfter(123'456);
    TickAfter(0);
    TickAfter(7'000'000);
    ASSERT_EQ(game->updates.size(), 3u);
    EXPECT_EQ(game->updates[0].elapsed, 123'456);
    EXPECT_EQ(game->updates[0].total, 123'456);
    EXPECT_EQ(game->updates[1].elapsed, 0);
    EXPECT_EQ(game->updates[2].elapsed, 5'000'000);
    EXPECT_EQ(game->updates[2].total, 5'123'456);
    EXPECT_EQ(game->draws.back().elapsed, 5'000'000);
    EXPECT_EQ(game->Lag(), 0);
    EXPECT_FALSE(game->Time().RunningSlowly);
    EXPECT_TRUE(clock.Sleeps().empty());
}

// Three steps are due, but the exit request stops the tick after the first. The other two stay
// accumulated and are not lost.
TEST_F(GameHostLoop, ExitInsideAnUpdateEndsTheStepsAndSkipsTheDraw) {
    game->onUpdate = [](RecordingGame& g) {
        if (g.updates.size() == 1) {
            g.Exit();
        }
    };
    TickAfter(3 * Target);
    EXPECT_EQ(game->updates.size(), 1u);
    EXPECT_TRUE(game->draws.empty());
    EXPECT_EQ(trace.CountOf("platform.Exit"), 1u);
    // The request was consumed: the steps still due run on the next tick, which draws.
    TickAfter(0);
    EXPECT_EQ(game->updates.size(), 3u);
    EXPECT_EQ(game->draws.size(), 1u);
    EXPECT_EQ(trace.CountOf("platform.Exit"), 1u);
}

// The skip request is used up by the tick in which it was made.
TEST_F(GameHostLoop, SkipDrawInsideAnUpdateSkipsOnlyThatTick) {
    game->onUpdate = [](RecordingGame& g) {
        if (g.updates.size() == 1) {
            g.SkipDraw();
        }
    };
    TickAfter(Target);
    EXPECT_TRUE(game->draws.empty());
    TickAfter(Target);
    EXPECT_EQ(game->draws.size(), 1u);
}

// When the platform refuses an update, the game and the touch timestamp are left alone, but time
// and lag still move. After two refused steps, the next accepted update therefore sees a total of
// three.
TEST_F(GameHostLoop, RefusedUpdateStillAdvancesTotalTime) {
    TestPlatform::Last()->canUpdate = false;
    TouchInputState::SetCurrentTimestamp(-1);
    TickAfter(2 * Target);
    EXPECT_TRUE(game->updates.empty());
    EXPECT_EQ(game->Time().Total, 2 * Target);
    EXPECT_EQ(TouchInputState::CurrentTimestamp(), -1);
    EXPECT_EQ(game->Lag(), 1);
    TestPlatform::Last()->canUpdate = true;
    TickAfter(Target);
    ASSERT_EQ(game->updates.size(), 1u);
    EXPECT_EQ(game->updates[0].total, 3 * Target);
    EXPECT_EQ(TouchInputState::CurrentTimestamp(), 3 * Target);
}

// The platform is asked first, and its refusal means the game's own BeginDraw is not consulted.
TEST_F(GameHostLoop, RefusedDrawDoesNotAskBeginDraw) {
    TestPlatform::Last()->canDraw = false;
    TickAfter(Target);
    EXPECT_EQ(trace.CountOf("game.BeginDraw"), 0u);
    EXPECT_TRUE(game->draws.empty());
}

// The 3'000'000 ticks before the reset are dropped instead of being turned into steps, while the
// total time reached so far is kept.
TEST_F(GameHostLoop, ResetElapsedTimeMeasuresFromTheReset) {
    TickAfter(Target);
    clock.Advance(3'000'000);
    game->ResetElapsedTime();
    EXPECT_EQ(trace.CountOf("platform.ResetElapsedTime"), 1u);
    EXPECT_EQ(game->Time().Total, Target);
    EXPECT_EQ(game->Time().Elapsed, 0);
    TickAfter(Target);
    EXPECT_EQ(game->updates.size(), 2u);
    EXPECT_EQ(game->Time().Total, 2 * Target);
}

// The default inactive sleep of 200'000 ticks gives 20 ms. A setting of 9'999 is less than one
// millisecond and leads to no sleep.
TEST_F(GameHostLoop, InactivePlatformSleepsFirst) {
    TestPlatform::Last()->SetIsActive(false);
    TickAfter(Target);
    ASSERT_FALSE(clock.Sleeps().empty());
    EXPECT_EQ(clock.Sleeps()[0], 20);
    clock.ClearSleeps();
    game->SetInactiveSleep(9'999);
    TickAfter(Target);
    EXPECT_TRUE(clock.Sleeps().empty());
}

// The step that throws counts as taken: two of three steps are booked in the total, the elapsed
// time and the lag, and one stays accumulated. The skip request made before the error must not
// reach the next tick, which draws with the time of its own single step.
TEST_F(GameHostLoop, ErrorInAnUpdateLeavesAWholeStateForTheNextTick) {
    game->onUpdate = [](RecordingGame& g) {
        if (g.updates.size() == 2) {
            g.SkipDraw();
            throw std::runtime_error("update failed");
        }
    };
    clock.Advance(3 * Target);
    EXPECT_THROW(game->Tick(), std::runtime_error);
    EXPECT_EQ(game->Time().Total, 2 * Target);
    EXPECT_EQ(game->AccumulatedTicks(), Target);
    EXPECT_EQ(game->Lag(), 1);
    EXPECT_EQ(game->Time().Elapsed, 2 * Target);
    EXPECT_TRUE(game->draws.empty());

    game->onUpdate = nullptr;
    TickAfter(0);
    EXPECT_EQ(game->updates.size(), 3u);
    EXPECT_EQ(game->updates.back().total, 3 * Target);
    ASSERT_EQ(game->draws.size(), 1u);
    EXPECT_EQ(game->draws[0].elapsed, Target);
}

// Unlike a skip request, an exit request outlives the exception: the failing tick does not reach
// platform.Exit, but the next one does, and it skips its draw.
TEST_F(GameHostLoop, ExitRequestedBeforeAnErrorIsStillHonoured) {
    game->onUpdate = [](RecordingGame& g) {
        g.Exit();
        throw std::runtime_error("update failed");
    };
    clock.Advance(Target);
    EXPECT_THROW(game->Tick(), std::runtime_error);
    EXPECT_EQ(trace.CountOf("platform.Exit"), 0u);
    game->onUpdate = nullptr;
    TickAfter(Target);
    EXPECT_EQ(trace.CountOf("platform.Exit"), 1u);
    EXPECT_TRUE(game->draws.empty());
}

// The step was complete before the draw failed, so it is neither repeated nor added to the next
// draw, whose elapsed time is one step and not two.
TEST_F(GameHostLoop, ErrorInTheDrawKeepsTheNextTickWhole) {
    game->onDraw = [](RecordingGame& g) {
        if (g.draws.size() == 1) {
            throw std::runtime_error("draw failed");
        }
    };
    clock.Advance(Target);
    EXPECT_THROW(game->Tick(), std::runtime_error);
    TickAfter(Target);
    EXPECT_EQ(game->updates.size(), 2u);
    EXPECT_EQ(game->draws.size(), 2u);
    EXPECT_EQ(game->draws.back().elapsed, Target);
    EXPECT_EQ(game->Lag(), 0);
}

}  // namespace
}  // namespace fw
