#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Stand-in for the two kinds of dispatch queue the stand-ins need: the main queue, whose blocks run
// on the main thread each time the main run loop refreshes (and whenever Drain is called there),
// and serial background queues, each one thread that runs its blocks in order. Blocks may be queued
// from any thread. There are no priorities, groups, barriers, timers or concurrent queues.
class MainQueue {
public:
    using Block = std::function<void()>;

    static MainQueue& Shared();

    MainQueue() = default;
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // Any thread; the block runs on the main thread's next drain. An empty block is ignored.
    void Async(Block block);
    // Main thread: runs every block queued before the call, in order; blocks they queue wait for the
    // next drain. An error of a block is raised after the blocks queued before it have run; the
    // blocks behind it stay queued. Returns how many ran.
    std::size_t Drain();
    std::size_t Pending() const;
    // Drops every queued block (tests).
    void Reset();

private:
    mutable std::mutex lock_;
    std::deque<Block> blocks_;
};

class SerialQueue {
public:
    using Block = std::function<void()>;

    SerialQueue() = default;
    // Runs the blocks still queued, then joins the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Any thread; the thread starts with the first block. An error a block raises is dropped: the
    // queue's owner decides what a failed block reports, inside the block.
    void Async(Block block);
    // Blocks until every block queued so far has run.
    void WaitIdle();

private:
    void Run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Block> blocks_;
    std::thread thread_;
    bool running_ = false;
    bool stopping_ = false;
};

}  // namespace platform
