#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace game {

// The one worker thread that runs the game's background task bodies, one after another in the order
// they were posted. The thread starts with the first post. Bodies must not raise; their posters wrap
// them.
class TaskWorker {
public:
    // The game's worker: the game object's screen changes and the title menu's story load both run
    // on it, so no two bodies ever run at once. It lives for the whole process; a poster whose body
    // uses the poster waits for it (WaitIdle) before it goes away.
    static TaskWorker& Instance();

    TaskWorker() = default;
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;
    // Lets the queued bodies finish, then joins.
    ~TaskWorker();

    void Post(std::function<void()> body);
    // Whether a body is queued or running.
    bool IsBusy() const;
    // Waits until no body is queued or running, calling pump between short waits (the main thread
    // passes the drain of its dispatch queue, so that a body waiting for the main thread can finish).
    void WaitIdle(const std::function<void()>& pump);
    // The same, draining the main-thread dispatch between the waits when called on the main thread.
    void WaitIdle();

private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace game
