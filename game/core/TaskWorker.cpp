/*
 * Runs posted bodies on one thread. Post puts a body in queue_ and wakes Run, which takes bodies
 * from the front and calls each with lock_ released. WaitIdle and IsBusy read the queue and
 * running_ together under that lock, so a body just taken off the queue still counts.
 */
#include "game/core/TaskWorker.h"

#include <chrono>

#include "framework/host/MainThreadDispatch.h"

namespace game {

TaskWorker& TaskWorker::Instance() {
    // Never destroyed: a static worker joined at exit could race the other statics its bodies use.
    static TaskWorker* const instance = new TaskWorker();
    return *instance;
}

TaskWorker::~TaskWorker() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void TaskWorker::Post(std::function<void()> body) {
    {
        std::lock_guard guard(lock_);
        queue_.push_back(std::move(body));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
}

bool TaskWorker::IsBusy() const {
    std::lock_guard guard(lock_);
    return running_ || !queue_.empty();
}

void TaskWorker::WaitIdle(const std::function<void()>& pump) {
    std::unique_lock guard(lock_);
    while (running_ || !queue_.empty()) {
        // Timed, because a body waiting for pump sends no notification: idle_ is signalled only
        // after a body ends.
        idle_.wait_for(guard, std::chrono::milliseconds(1));
        if (pump) {
            guard.unlock();
            pump();
            guard.lock();
        }
    }
}

void TaskWorker::WaitIdle() {
    WaitIdle([] {
        if (fw::MainThreadDispatch::HasMainThread() && fw::MainThreadDispatch::IsOnMainThread()) {
            fw::MainThreadDispatch::RunQueued();
        }
    });
}

void TaskWorker::Run() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        // Tests the queue, not stopping_, so bodies left at shutdown still run first.
        if (queue_.empty()) {
            return;
        }
        std::function<void()> body = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        guard.unlock();
        body();
        // Frees the captures before running_ drops, so they are gone when WaitIdle returns.
        body = nullptr;
        guard.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace game
