/*
 * Passes control back and forth between the main thread and a script thread, using one mutex, one
 * condition variable and the turn_ field. OnRefresh gives the script its turn and blocks until the
 * script yields in YieldToMain or ends in ScriptThread. A run is cut short by setting ended_ and
 * giving the script one last turn, in which YieldToMain throws and unwinds the scenario.
 */
#include "tests/e2e/driver/Lockstep.h"

#include <gtest/gtest.h>

#include <exception>
#include <utility>

namespace e2e {

RefreshHook::RefreshHook(Body body, std::int64_t maxFrames, BeforeRefresh beforeRefresh)
    : body_(std::move(body)), maxFrames_(maxFrames), beforeRefresh_(std::move(beforeRefresh)) {}

RefreshHook::~RefreshHook() { Finish(); }

void RefreshHook::WaitForTurn(std::unique_lock<std::mutex>& lock, Turn turn) {
    // The predicate guards against spurious wakeups and against a turn that changed before the
    // wait began.
    changed_.wait(lock, [&] { return turn_ == turn; });
}

bool RefreshHook::OnRefresh() {
    std::vector<std::function<void()>> actions;
    {
        std::unique_lock lock(mutex_);
        if (done_) {
            return false;
        }
        // Set before the thread starts, so the new thread finds its turn already there.
        turn_ = Turn::Script;
        if (!started_) {
            started_ = true;
            thread_ = std::thread([this] { ScriptThread(); });
        } else {
            changed_.notify_all();
        }
        WaitForTurn(lock, Turn::Main);
        if (done_) {
            return false;
        }
        // Checked only after the script has asked for another refresh. With a bound of 2, two
        // refreshes go ahead and the third request hits it; a script that ends at that point does
        // not. A negative bound means no limit.
        if (maxFrames_ >= 0 && frames_ >= maxFrames_) {
            // The script still wants refreshes: end it before the product shuts down under it.
            frameBoundHit_ = true;
            ended_ = true;
            endReason_ = "the frame bound of " + std::to_string(maxFrames_) + " refreshes was hit";
            turn_ = Turn::Script;
            changed_.notify_all();
            WaitForTurn(lock, Turn::Main);
            return false;
        }
        // Taken under the lock but run after it is released: an action that called Post would
        // otherwise deadlock on the mutex. Actions still queued when the script ends or the bound
        // is hit are not run.
        actions.swap(posted_);
        ++frames_;
    }
    for (const std::function<void()>& action : actions) {
        action();
    }
    if (beforeRefresh_) {
        beforeRefresh_();
    }
    return true;
}

void RefreshHook::Finish() {
    {
        std::unique_lock lock(mutex_);
        if (started_ && !done_) {
            ended_ = true;
            // Keeps a reason that was set earlier.
            if (endReason_.empty()) {
                endReason_ = "the product ended the run after " + std::to_string(frames_) + " refreshes";
            }
            turn_ = Turn::Script;
            changed_.notify_all();
            WaitForTurn(lock, Turn::Main);
        }
    }
    // Needed even when done_ is set, since destroying a joinable std::thread terminates the
    // process.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void RefreshHook::ScriptThread() {
    {
        std::unique_lock lock(mutex_);
        WaitForTurn(lock, Turn::Script);
    }
    Script script(*this);
    bool completed = false;
    try {
        body_(script);
        completed = true;
    } catch (const RunEndedError& ended) {
        ADD_FAILURE() << "the scenario was cut short: " << ended.reason;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the scenario raised: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "the scenario raised an unknown error";
    }
    std::unique_lock lock(mutex_);
    completed_ = completed;
    done_ = true;
    turn_ = Turn::Main;
    changed_.notify_all();
}

void RefreshHook::YieldToMain() {
    std::unique_lock lock(mutex_);
    // Catches a script that swallowed the error and asks for another refresh: it throws again
    // instead of yielding.
    if (ended_) {
        throw RunEndedError{endReason_};
    }
    turn_ = Turn::Main;
    changed_.notify_all();
    WaitForTurn(lock, Turn::Script);
    if (ended_) {
        throw RunEndedError{endReason_};
    }
}

void RefreshHook::Post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(action));
}

void Script::Frame() { hook_.YieldToMain(); }

void Script::Step(std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        Frame();
    }
}

bool Script::Until(const std::function<bool()>& condition, std::int32_t maxFrames) {
    for (std::int32_t i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Frame();
    }
    // Looks once more after the last refresh; with maxFrames 0 this is the only check.
    return condition();
}

}  // namespace e2e
