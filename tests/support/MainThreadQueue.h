#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <future>
#include <mutex>

#include "framework/resources/GlWorkDispatch.h"

namespace testsupport {

// A main-thread dispatch for tests: installed as the runner of GL work from other threads while it
// lives. Workers queue their work and wait; the test's main thread runs it with Pump, so a test
// decides exactly when a worker's GL work happens.
class MainThreadQueue {
public:
    MainThreadQueue() {
        fw::GlWorkDispatch::Instance().SetRunner([this](const fw::GlWorkDispatch::Work& work) { RunAndWait(work); });
    }
    ~MainThreadQueue() { fw::GlWorkDispatch::Instance().SetRunner(nullptr); }
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Blocks until at least count items wait in the queue.
    void WaitForPending(std::size_t count) {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait(lock, [&] { return items_.size() >= count; });
    }

    std::size_t Pending() {
        const std::lock_guard<std::mutex> guard(lock_);
        return items_.size();
    }

    // Runs every queued item on the calling thread; returns how many ran.
    std::size_t Pump() {
        std::deque<Item*> items;
        {
            const std::lock_guard<std::mutex> guard(lock_);
            items.swap(items_);
        }
        for (Item* item : items) {
            try {
                (*item->work)();
                item->done.set_value();
            } catch (...) {
                item->done.set_exception(std::current_exception());
            }
        }
        return items.size();
    }

private:
    struct Item {
        const fw::GlWorkDispatch::Work* work;
        std::promise<void> done;
    };

    void RunAndWait(const fw::GlWorkDispatch::Work& work) {
        Item item{&work, {}};
        std::future<void> finished = item.done.get_future();
        {
            const std::lock_guard<std::mutex> guard(lock_);
            items_.push_back(&item);
        }
        changed_.notify_all();
        finished.get();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Item*> items_;
};

}  // namespace testsupport
