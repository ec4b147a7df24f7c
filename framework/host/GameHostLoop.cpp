/*
 * Runs one pass of the game loop: wait until time is due, update, draw, then carry out a pending
 * exit. Real time flows from the timer into accumulated_, which the updates spend, either in whole
 * steps of targetElapsedTime_ or all at once when the step is variable. frameTime_ carries the
 * outcome to Update and Draw, and lag_ remembers how far fixed steps have fallen behind.
 */
#include <limits>

#include "framework/base/Ticks.h"
#include "framework/host/GameHost.h"
#include "framework/host/GamePlatformBase.h"
#include "framework/host/PerFrameUpkeep.h"
#include "framework/host/TouchInputState.h"

namespace fw {
namespace {

double ToMilliseconds(std::int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(TicksPerMillisecond); }

}  // namespace

void GameHost::Tick() {
    CheckNotDisposed();
    WaitForDueStep();
    // Time beyond the cap is dropped, so a long stall cannot demand an endless run of catch-up
    // updates.
    if (accumulated_ > maxElapsed_) {
        accumulated_ = maxElapsed_;
    }
    if (fixedStep_) {
        RunUpdateSteps();
    } else {
        frameTime_.Elapsed = accumulated_;
        frameTime_.Total += accumulated_;
        accumulated_ = 0;
        DoUpdate(frameTime_);
    }
    if (suppressDraw_) {
        suppressDraw_ = false;
    } else {
        DoDraw(frameTime_);
    }
    if (shouldExit_) {
        Platform().Exit();
        shouldExit_ = false;
    }
}

void GameHost::WaitForDueStep() {
    GamePlatformBase& platform = Platform();
    for (;;) {
        if (!platform.IsActive() && ToMilliseconds(inactiveSleep_) >= 1.0) {
            clock_->SleepMilliseconds(static_cast<std::int32_t>(inactiveSleep_ / TicksPerMillisecond));
        }
        if (!gameTimer_) {
            gameTimer_.emplace(*clock_);
        }
        const std::int64_t current = gameTimer_->ElapsedTicks();
        accumulated_ += current - previousTicks_;
        previousTicks_ = current;
        if (!fixedStep_ || accumulated_ >= targetElapsedTime_) {
            return;
        }
        // Sleeping has a coarse grain: close to the step the timer is re-read without sleeping.
        if (ToMilliseconds(targetElapsedTime_ - accumulated_) >= 2.0) {
            clock_->SleepMilliseconds(1);
        }
    }
}

void GameHost::RunUpdateSteps() {
    frameTime_.Elapsed = targetElapsedTime_;
    std::int32_t steps = 0;
    try {
        // With a 16 ms step, 40 ms accumulated runs two updates and leaves 8 ms for the next tick.
        while (accumulated_ >= targetElapsedTime_ && !shouldExit_) {
            frameTime_.Total += targetElapsedTime_;
            accumulated_ -= targetElapsedTime_;
            ++steps;
            DoUpdate(frameTime_);
        }
    } catch (...) {
        // The steps that ran are accounted for, so the next tick starts from a whole state; the draw of
        // this tick is not coming, so a skip asked for it does not carry over (an exit request does).
        FinishUpdateSteps(steps);
        if (!shouldExit_) {
            suppressDraw_ = false;
        }
        throw;
    }
    FinishUpdateSteps(steps);
}

void GameHost::FinishUpdateSteps(std::int32_t steps) {
    const std::int32_t extra = steps > 1 ? steps - 1 : 0;
    // Compared by subtraction so that the sum cannot overflow; lag_ stays at the maximum instead.
    lag_ = lag_ > std::numeric_limits<std::int32_t>::max() - extra ? std::numeric_limits<std::int32_t>::max() : lag_ + extra;
    // Raised at a lag of 5 and lowered only at 0, so the flag does not flicker. One tick of six
    // steps adds 5; five single-step ticks drain it, and the sixth clears the flag.
    if (frameTime_.RunningSlowly) {
        if (lag_ == 0) {
            frameTime_.RunningSlowly = false;
        }
    } else if (lag_ >= 5) {
        frameTime_.RunningSlowly = true;
    }
    if (steps == 1 && lag_ > 0) {
        --lag_;
    }
    // Draw covers the whole tick: three steps of 16 ms give it 48 ms.
    frameTime_.Elapsed = targetElapsedTime_ * steps;
}

void GameHost::DoUpdate(const FrameTime& time) {
    CheckNotDisposed();
    if (Platform().CanUpdate(time)) {
        PerFrameUpkeep::Update();
        Update(time);
        TouchInputState::SetCurrentTimestamp(time.Total);
    }
}

void GameHost::DoDraw(const FrameTime& time) {
    CheckNotDisposed();
    if (Platform().CanDraw(time) && BeginDraw()) {
        Draw(time);
        EndDraw();
    }
}

void GameHost::ResetElapsedTime() {
    Platform().ResetElapsedTime();
    if (gameTimer_) {
        gameTimer_->Restart();
    }
    accumulated_ = 0;
    frameTime_.Elapsed = 0;
    // Restart makes the timer read from zero again; an old previousTicks_ would make the next
    // difference negative.
    previousTicks_ = 0;
}

}  // namespace fw
