#pragma once

#include <atomic>

namespace platform {

// Stand-in for the platform's shared application object. So far it keeps only the status-bar state
// that mirrors the game's full-screen flag; the application lifecycle, delegate and run loop are not
// here yet.
class Application {
public:
    static Application& Shared();

    bool IsStatusBarHidden() const noexcept { return statusBarHidden_.load(std::memory_order_relaxed); }
    void SetStatusBarHidden(bool hidden) noexcept {
        statusBarHidden_.store(hidden, std::memory_order_relaxed);
        statusBarWrites_.fetch_add(1, std::memory_order_relaxed);
    }
    // How many times the status-bar state was set; lets callers see that a write happened.
    int StatusBarWrites() const noexcept { return statusBarWrites_.load(std::memory_order_relaxed); }
    // Status bar shown, no writes recorded.
    void Reset() noexcept;

private:
    std::atomic<bool> statusBarHidden_{false};
    std::atomic<int> statusBarWrites_{0};
};

}  // namespace platform
