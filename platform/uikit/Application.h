#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace platform {

class ApplicationDelegate;

// Stand-in for the platform's shared application object: the status-bar state that mirrors the
// game's full-screen flag, the idle-timer flag, the delegate and the active state. Becoming active,
// resigning and terminating post the matching notifications of the default notification centre.
// There are no scenes, URL handling, background tasks or remote notifications.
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

    bool IsIdleTimerDisabled() const noexcept { return idleTimerDisabled_.load(std::memory_order_relaxed); }
    void SetIdleTimerDisabled(bool disabled) noexcept { idleTimerDisabled_.store(disabled, std::memory_order_relaxed); }

    ApplicationDelegate* Delegate() const noexcept { return delegate_.get(); }
    void SetDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Main thread only. Each posts its notification only on a real change.
    bool IsActive() const noexcept { return active_; }
    void BecomeActive();
    void ResignActive();
    // Resigns, posts will-terminate, tells the delegate, and stops the main run loop. Only the
    // first call does anything.
    void Terminate();
    bool IsTerminated() const noexcept { return terminated_; }

    // Status bar shown, no writes recorded, idle timer on, no delegate, inactive, not terminated.
    void Reset() noexcept;

private:
    std::atomic<bool> statusBarHidden_{false};
    std::atomic<int> statusBarWrites_{0};
    std::atomic<bool> idleTimerDisabled_{false};
    std::shared_ptr<ApplicationDelegate> delegate_;
    bool active_ = false;
    bool terminated_ = false;
};

}  // namespace platform
