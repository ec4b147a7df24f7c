/*
 * Checks how a RefreshHook interleaves a script with a refresh loop, using a fake loop in place of
 * a real one. Each test builds a hook from a script, a frame bound and an optional per-refresh
 * callback, then drives it on the test's own thread until OnRefresh returns false or the loop's
 * limit is reached. Finish always follows, and the result flags are read only after that. Scripts
 * and loop share plain counters without locks, so the tests depend on strict turn-taking.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/driver/Lockstep.h"

namespace e2e {
namespace {

// A stand-in for the run loop: refreshes while the hook lets it, at most `limit` times, recording
// what ran in which order on this (the main) thread.
struct FakeLoop {
    std::vector<std::string> log;
    std::int64_t refreshes = 0;

    void Run(RefreshHook& hook, std::int64_t limit = 1000) {
        while (refreshes < limit && hook.OnRefresh()) {
            ++refreshes;
            log.push_back("refresh " + std::to_string(refreshes));
        }
        // Runs on both exits: when the limit is reached, OnRefresh is not called again, so only
        // this call can release a script still waiting in Frame.
        hook.Finish();
    }
};

TEST(RefreshHook, ScriptAndLoopTakeTurnsAndPostedWorkRunsOnTheMainThreadBeforeTheRefresh) {
    // Whatever the script captures is declared before the hook, and so outlives it.
    FakeLoop loop;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<bool> postedOnMain;
    std::int64_t clock = 0;
    std::vector<std::int64_t> seen;
    RefreshHook hook(
        [&](Script& script) {
            seen.push_back(loop.refreshes);
            script.Post([&] {
                postedOnMain.push_back(std::this_thread::get_id() == mainThread);
                loop.log.push_back("posted");
            });
            script.Frame();
            seen.push_back(loop.refreshes);
            script.Step(3);
            seen.push_back(loop.refreshes);
            EXPECT_TRUE(script.Until([&] { return loop.refreshes == 6; }, 10));
            // A condition that stays false uses up its whole allowance: the count goes from 6 to 8
            // before Until returns false.
            EXPECT_FALSE(script.Until([] { return false; }, 2));
            seen.push_back(script.FrameNumber());
        },
        100, [&] { ++clock; });
    loop.Run(hook);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 4, 8}));
    EXPECT_EQ(loop.refreshes, 8);
    EXPECT_EQ(clock, 8) << "the clock moves once per refresh";
    EXPECT_EQ(postedOnMain, std::vector<bool>{true});
    ASSERT_GE(loop.log.size(), 2u);
    EXPECT_EQ(loop.log[0], "posted");
    EXPECT_EQ(loop.log[1], "refresh 1");
    EXPECT_TRUE(hook.ScriptCompleted());
    EXPECT_FALSE(hook.FrameBoundHit());
}

TEST(RefreshHook, FrameBoundEndsAScriptThatNeverStops) {
    FakeLoop loop;
    bool unwound = false;
    RefreshHook hook(
        [&](Script& script) {
            // The loop below has no exit, so this destructor can run only if the script's stack is
            // unwound.
            struct Guard {
                bool& flag;
                ~Guard() { flag = true; }
            } guard{unwound};
            for (;;) {
                script.Frame();
            }
        },
        10, nullptr);
    // The all-threads form also catches failures raised off the calling thread, and expects
    // exactly one containing this text.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(loop.Run(hook), "frame bound of 10 refreshes");
    EXPECT_EQ(loop.refreshes, 10);
    EXPECT_TRUE(hook.FrameBoundHit());
    EXPECT_FALSE(hook.ScriptCompleted());
    EXPECT_TRUE(unwound) << "the script unwinds before the run ends";
}

TEST(RefreshHook, ARunThatEndsOnItsOwnReleasesTheWaitingScript) {
    FakeLoop loop;
    RefreshHook hook(
        [&](Script& script) {
            for (;;) {
                script.Frame();
            }
        },
        -1, nullptr);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(loop.Run(hook, 3), "the product ended the run");
    EXPECT_EQ(loop.refreshes, 3);
    EXPECT_FALSE(hook.ScriptCompleted());
}

TEST(RefreshHook, AScriptThatReturnsEarlyEndsTheRunAtTheNextRefresh) {
    FakeLoop loop;
    RefreshHook hook([](Script&) {}, 100, nullptr);
    loop.Run(hook);
    // The script never asks for a frame, so the first OnRefresh already returns false.
    EXPECT_EQ(loop.refreshes, 0);
    EXPECT_TRUE(hook.ScriptStarted());
    EXPECT_TRUE(hook.ScriptCompleted());
}

TEST(RefreshHook, AnErrorInTheScriptIsReportedAndEndsTheRun) {
    FakeLoop loop;
    RefreshHook hook(
        [](Script& script) {
            script.Frame();
            throw std::runtime_error("lost the plot");
        },
        100, nullptr);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(loop.Run(hook), "lost the plot");
    // Frame returns after refresh 1, then the throw makes the next OnRefresh return false.
    EXPECT_EQ(loop.refreshes, 1);
    EXPECT_FALSE(hook.ScriptCompleted());
}

}  // namespace
}  // namespace e2e
