/*
 * Runs blocks in the order they were queued, either when someone drains the main queue or on a
 * serial queue's own thread. In both, the lock guards the list but is released while a block runs,
 * so blocks may queue more work.
 */
#include "platform/dispatch/DispatchQueue.h"

#include <utility>

namespace platform {

MainQueue& MainQueue::Shared() {
    static MainQueue queue;
    return queue;
}

void MainQueue::Async(Block block) {
    if (!block) {
        return;
    }
    std::lock_guard guard(lock_);
    blocks_.push_back(std::move(block));
}

std::size_t MainQueue::Drain() {
    std::size_t count = 0;
    {
        std::lock_guard guard(lock_);
        // Counted once, so blocks queued during this drain wait for the next; otherwise one that
        // requeues itself would keep Drain from returning.
        count = blocks_.size();
    }
    std::size_t ran = 0;
    while (ran < count) {
        Block block;
        {
            std::lock_guard guard(lock_);
            // A block that ran before may have called Reset, leaving fewer than were counted.
            if (blocks_.empty()) {
                break;
            }
            block = std::move(blocks_.front());
            blocks_.pop_front();
        }
        ++ran;
        block();
    }
    return ran;
}

std::size_t MainQueue::Pending() const {
    std::lock_guard guard(lock_);
    return blocks_.size();
}

void MainQueue::Reset() {
    // Declared before the guard so that it is destroyed after the unlock: whatever the dropped
    // blocks hold may then use the queue.
    std::deque<Block> dropped;
    std::lock_guard guard(lock_);
    dropped.swap(blocks_);
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SerialQueue::Async(Block block) {
    if (!block) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        blocks_.push_back(std::move(block));
        // The thread starts with the first block, so an unused queue has none.
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    changed_.notify_all();
}

void SerialQueue::WaitIdle() {
    std::unique_lock wait(lock_);
    // A running block has already left the list, so an empty list alone is not idle. Called from a
    // block on this queue, the wait would not end.
    changed_.wait(wait, [this] { return blocks_.empty() && !running_; });
}

void SerialQueue::Run() {
    std::unique_lock wait(lock_);
    for (;;) {
        changed_.wait(wait, [this] { return stopping_ || !blocks_.empty(); });
        // Stopping counts only once the list is empty, so blocks already queued still run before
        // the destructor's join returns.
        if (blocks_.empty()) {
            return;
        }
        Block block = std::move(blocks_.front());
        blocks_.pop_front();
        running_ = true;
        wait.unlock();
        // An exception leaving the thread would end the process; caught here, it also lets
        // running_ be cleared for WaitIdle.
        try {
            block();
        } catch (...) {
        }
        wait.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace platform
