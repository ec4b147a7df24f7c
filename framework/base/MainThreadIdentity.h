#pragma once

#include <atomic>
#include <thread>

namespace fw {

// The thread that runs the frames, once the host's platform has recorded it. Kept in base so that
// the device and the resources can check their calls against it without knowing the host.
class MainThreadIdentity {
public:
    static void Record() noexcept { Slot().store(std::this_thread::get_id()); }
    // Whether a main thread was recorded at all (a platform was built).
    static bool IsRecorded() noexcept { return Slot().load() != std::thread::id{}; }
    static bool IsCurrent() noexcept { return Slot().load() == std::this_thread::get_id(); }

private:
    static std::atomic<std::thread::id>& Slot() noexcept {
        static std::atomic<std::thread::id> thread{};
        return thread;
    }
};

}  // namespace fw
