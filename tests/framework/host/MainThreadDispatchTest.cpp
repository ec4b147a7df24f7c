/*
 * Checks MainThreadDispatch from both sides: the thread that runs the tests is recorded as the
 * main one, worker threads hand it calls, and the test body drains them with RunQueued. A worker's
 * call blocks until it has been run or refused, so the cross-thread tests keep one order: start
 * the worker, wait in AwaitQueued until its call is queued, drain or shut down, then join. Joining
 * before the drain would deadlock. The queue and the recorded thread are static, so they outlive a
 * single test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/MainThreadDispatch.h"

namespace fw {
namespace {

// Each test records this thread as the main thread and leaves nothing queued behind.
class MainThreadDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadDispatch::RecordMainThread(); }
    void TearDown() override {
        MainThreadDispatch::RunQueued();
        MainThreadDispatch::RecordMainThread();
    }

    // Waits (without a clock) until the queue holds count calls.
    static void AwaitQueued(std::size_t count) {
        // The test is "at least", so callers pass the exact total they expect and drain nothing
        // meanwhile. A call refused before it was queued would leave this loop spinning for good.
        while (MainThreadDispatch::QueuedCount() < count) {
            std::this_thread::yield();
        }
    }
};

TEST_F(MainThreadDispatchTest, MainThreadCallRunsInlineAndQueuesNothing) {
    bool ran = false;
    MainThreadDispatch::RunOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(MainThreadDispatch::QueuedCount(), 0u);
    EXPECT_TRUE(MainThreadDispatch::IsOnMainThread());
    EXPECT_NO_THROW(MainThreadDispatch::EnsureMainThread());
}

TEST_F(MainThreadDispatchTest, EmptyActionIsRefusedBeforeAnythingIsQueued) {
    EXPECT_THROW(MainThreadDispatch::RunOnMainThread(std::function<void()>()), ArgumentNullError);
    // A null function pointer takes the other overload path, where the action receives its state
    // by reference; it must be refused just like an empty std::function.
    void (*none)(int&) = nullptr;
    int state = 0;
    EXPECT_THROW(MainThreadDispatch::RunOnMainThreadWith(none, state), ArgumentNullError);
    EXPECT_EQ(MainThreadDispatch::QueuedCount(), 0u);
}

TEST_F(MainThreadDispatchTest, OtherThreadsAreNotTheMainThread) {
    // Starts as true so that the later check proves the worker really wrote it.
    bool onMain = true;
    bool ensureRaised = false;
    bool drainRaised = false;
    // The exceptions are caught inside the worker because one that escapes a std::thread function
    // ends the process. The plain bools are read only after join, which orders the writes before
    // the reads.
    std::thread worker([&] {
        onMain = MainThreadDispatch::IsOnMainThread();
        try {
            MainThreadDispatch::EnsureMainThread();
        } catch (const InvalidOperationError&) {
            ensureRaised = true;
        }
        try {
            MainThreadDispatch::RunQueued();
        } catch (const InvalidOperationError&) {
            drainRaised = true;
        }
    });
    worker.join();
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(ensureRaised);
    EXPECT_TRUE(drainRaised);
}

TEST_F(MainThreadDispatchTest, WorkerCallsWaitForTheNextDrainAndRunInQueueOrder) {
    std::vector<int> order;
    std::atomic<int> returned{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([&, i] {
            // Lives on the worker's stack and is passed by reference, which works because the call
            // does not return before the drain has used it.
            int state = i;
            MainThreadDispatch::RunOnMainThreadWith([&order](int& value) { order.push_back(value); }, state);
            returned.fetch_add(1);
        });
        // One at a time, so that the queue order is known.
        AwaitQueued(static_cast<std::size_t>(i) + 1);
    }
    // Reading the vector here is no race: only the queued actions touch it, and they run on this
    // thread during RunQueued.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(returned.load(), 0);
    MainThreadDispatch::RunQueued();
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(returned.load(), 3);
    EXPECT_EQ(MainThreadDispatch::QueuedCount(), 0u);
}

TEST_F(MainThreadDispatchTest, FailingCallReachesItsWaiterAndTheOthersRunOnce) {
    int firstRuns = 0;
    int lastRuns = 0;
    std::string failure;
    std::thread first([&] { MainThreadDispatch::RunOnMainThread([&] { ++firstRuns; }); });
    AwaitQueued(1);
    std::thread failing([&] {
        try {
            MainThreadDispatch::RunOnMainThread([] { throw std::runtime_error("texture upload failed"); });
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
    });
    AwaitQueued(2);
    std::thread last([&] { MainThreadDispatch::RunOnMainThread([&] { ++lastRuns; }); });
    AwaitQueued(3);

    // The exception belongs to the waiting worker, not to the drain. If it left RunQueued, the
    // call queued behind it would stay unrun and the last join would hang.
    EXPECT_NO_THROW(MainThreadDispatch::RunQueued());
    first.join();
    failing.join();
    last.join();
    // A second drain would run again whatever the first had left in the queue, so both counts
    // staying at 1 proves that each call was removed.
    MainThreadDispatch::RunQueued();
    EXPECT_EQ(failure, "texture upload failed");
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(lastRuns, 1);
}

TEST_F(MainThreadDispatchTest, ShutdownFailsPendingAndLaterCalls) {
    bool pendingFailed = false;
    bool ran = false;
    std::thread pending([&] {
        try {
            MainThreadDispatch::RunOnMainThread([&] { ran = true; });
        } catch (const InvalidOperationError&) {
            pendingFailed = true;
        }
    });
    AwaitQueued(1);
    // Shutdown has to wake the blocked worker with an error; otherwise the join below would never
    // return.
    MainThreadDispatch::Shutdown();
    pending.join();
    EXPECT_TRUE(pendingFailed);
    EXPECT_FALSE(ran);

    bool laterFailed = false;
    std::thread later([&] {
        try {
            MainThreadDispatch::RunOnMainThread([] {});
        } catch (const InvalidOperationError&) {
            laterFailed = true;
        }
    });
    later.join();
    EXPECT_TRUE(laterFailed);
    EXPECT_EQ(MainThreadDispatch::QueuedCount(), 0u);
}

TEST_F(MainThreadDispatchTest, WaitEventsAreReusedAfterACall) {
    auto callFromWorker = [this] {
        std::thread worker([] { MainThreadDispatch::RunOnMainThread([] {}); });
        AwaitQueued(1);
        MainThreadDispatch::RunQueued();
        worker.join();
    };
    callFromWorker();
    // Earlier tests may have left events in the pool, so only a lower bound is known. A second
    // call that did not reuse one would raise the count to pooled + 1.
    const std::size_t pooled = MainThreadDispatch::PooledWaitEvents();
    EXPECT_GE(pooled, 1u);
    callFromWorker();
    EXPECT_EQ(MainThreadDispatch::PooledWaitEvents(), pooled);
}

}  // namespace
}  // namespace fw
