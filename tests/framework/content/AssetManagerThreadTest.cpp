/*
 * Checks how asset loads behave off the main thread. In the first test a worker calls Load while
 * the test's thread pumps a queue, so work the manager passes to its runner executes on the test's
 * thread and the worker blocks until it is done. The second test runs eight managers at once
 * against the process-wide reader list and counts how often one reader is constructed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/content/AssetManager.h"
#include "framework/content/ReaderList.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::TestRecord;
using testsupport::TestResource;

// Work handed to the "main thread" (the test's thread), which runs it while it waits.
class MainQueue {
public:
    // The queued lambda holds references to `work` and to the local promise. That is valid only
    // because this call blocks on the future until the lambda has run. Calling it from the pumping
    // thread itself would wait forever.
    void RunAndWait(const std::function<void()>& work) {
        std::promise<void> done;
        {
            std::lock_guard guard(lock_);
            queue_.push_back([&] {
                work();
                done.set_value();
            });
        }
        changed_.notify_all();
        done.get_future().get();
    }
    // Runs queued work until the flag is set.
    void PumpUntil(const std::atomic<bool>& finished) {
        std::unique_lock guard(lock_);
        while (!finished) {
            // Nobody notifies when the flag is set, so the 5 ms timeout is what lets the outer
            // loop look at it again.
            changed_.wait_for(guard, std::chrono::milliseconds(5), [&] { return !queue_.empty(); });
            while (!queue_.empty()) {
                auto work = std::move(queue_.front());
                queue_.pop_front();
                // The lock is released while the work runs, so other threads can queue more in the
                // meantime.
                guard.unlock();
                work();
                guard.lock();
            }
        }
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
};

TEST(AssetManagerThread, LoadsOnAWorkerAndHandsGraphicsWorkToTheMainThread) {
    testsupport::RegisterTestReaders();
    testsupport::AssetBundleFolder bundle;
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("TestResourceReader")).WriteInt32(55);
    bundle.Write("res.asset", writer.Build());
    fw::AssetManager manager(testsupport::FakeServices());
    MainQueue queue;
    manager.SetMainThreadRunner([&](const std::function<void()>& work) { queue.RunAndWait(work); });
    std::atomic<bool> finished{false};
    std::shared_ptr<TestResource> loaded;
    std::thread worker([&] {
        loaded = manager.Load<std::shared_ptr<TestResource>>("res");
        finished = true;
    });
    queue.PumpUntil(finished);
    // The join orders the worker's write to `loaded` before the reads below.
    worker.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->payload, 55);
    // The payload was read through a load started on the worker, yet the filling step must carry
    // this thread's id.
    EXPECT_EQ(loaded->filledOn, std::this_thread::get_id());
}

TEST(AssetManagerThread, ResolvesReaderListsOfConcurrentLoadsOneAtATime) {
    testsupport::RegisterTestReaders();
    // The reader list outlives the test: what its factory counts must too.
    static std::atomic<int> constructed{0};
    fw::ReaderList::Instance().Add("ThreadedRecordReader", [] {
        ++constructed;
        return std::make_shared<testsupport::TestRecordReader>();
    });
    testsupport::AssetBundleFolder bundle;
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("ThreadedRecordReader")).WriteInt32(8).WriteString("t").WriteVarInt(0).WriteString("");
    bundle.Write("rec.asset", writer.Build());
    std::vector<std::thread> threads;
    std::atomic<int> loaded{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            fw::AssetManager manager(testsupport::FakeServices());
            for (int round = 0; round < 20; ++round) {
                if (manager.ReadAssetFile<std::shared_ptr<TestRecord>>("rec")->id == 8) {
                    ++loaded;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // 8 threads times 20 rounds gives 160 good reads, while the factory ran once: the managers
    // share one reader.
    EXPECT_EQ(loaded, 160);
    EXPECT_EQ(constructed.load(), 1);
}

}  // namespace
