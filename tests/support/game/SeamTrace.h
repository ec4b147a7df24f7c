#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fw {
class QuadBatch;
}

namespace testsupport {

// What the fake neighbours of the game object were asked, in order, from any thread. A test can make
// a named call fail (FailOn) or block until released (Hold / Release), to stand in for a task body
// that is still running.
class SeamTrace {
public:
    struct Entry {
        std::string call;
        std::thread::id thread;
    };

    // Records the call, then raises when it is the failing one, then waits while it is held.
    void Record(const std::string& call) {
        std::unique_lock guard(lock_);
        entries_.push_back({call, std::this_thread::get_id()});
        if (call == failOn_) {
            throw std::runtime_error("failed in " + call);
        }
        auto held = held_.find(call);
        if (held != held_.end()) {
            ++blocked_[call];
            changed_.notify_all();
            changed_.wait(guard, [&] { return held_.find(call) == held_.end(); });
            --blocked_[call];
        }
    }

    // What a named draw puts into the batch, set by draw tests (main thread only).
    std::map<std::string, std::function<void(fw::QuadBatch&)>> painters;
    void Paint(const std::string& call, fw::QuadBatch& batch) {
        const auto painter = painters.find(call);
        if (painter != painters.end()) {
            painter->second(batch);
        }
    }

    void FailOn(std::string call) {
        std::lock_guard guard(lock_);
        failOn_ = std::move(call);
    }
    void Hold(const std::string& call) {
        std::lock_guard guard(lock_);
        held_[call] = true;
    }
    void Release(const std::string& call) {
        std::lock_guard guard(lock_);
        held_.erase(call);
        changed_.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard guard(lock_);
        held_.clear();
        changed_.notify_all();
    }
    // Waits until a thread is blocked in the held call.
    void WaitUntilBlocked(const std::string& call) {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [&] { return blocked_[call] > 0; });
    }

    std::vector<Entry> Entries() const {
        std::lock_guard guard(lock_);
        return entries_;
    }
    std::vector<std::string> Calls() const {
        std::lock_guard guard(lock_);
        std::vector<std::string> calls;
        for (const Entry& entry : entries_) {
            calls.push_back(entry.call);
        }
        return calls;
    }
    bool Contains(const std::string& call) const {
        for (const std::string& c : Calls()) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }
    void Clear() {
        std::lock_guard guard(lock_);
        entries_.clear();
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Entry> entries_;
    std::string failOn_;
    std::map<std::string, bool> held_;
    std::map<std::string, int> blocked_;
};

}  // namespace testsupport
