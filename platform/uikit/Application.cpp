/*
 * Moves one process-wide application object between inactive, active and terminated, posting a
 * notification at each change. Plain flags guard the steps, so a repeated call returns without
 * posting again. Terminating resigns first and ends by asking the main run loop to stop. After
 * that BecomeActive does nothing until Reset clears the terminated flag.
 */
#include "platform/uikit/Application.h"

#include "platform/uikit/ApplicationDelegate.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"

namespace platform {

Application& Application::Shared() {
    static Application shared;
    return shared;
}

void Application::BecomeActive() {
    if (active_ || terminated_) {
        return;
    }
    active_ = true;
    NotificationCenter::Default().Post(NotificationCenter::ApplicationDidBecomeActive);
}

void Application::ResignActive() {
    if (!active_) {
        return;
    }
    // Posted while still active, as the notification's name promises.
    NotificationCenter::Default().Post(NotificationCenter::ApplicationWillResignActive);
    active_ = false;
}

void Application::Terminate() {
    if (terminated_) {
        return;
    }
    ResignActive();
    // Set before the will-terminate post, so an observer or the delegate that calls Terminate
    // again returns at once.
    terminated_ = true;
    NotificationCenter::Default().Post(NotificationCenter::ApplicationWillTerminate);
    // Held for the call: the delegate may drop itself.
    if (const std::shared_ptr<ApplicationDelegate> delegate = delegate_) {
        delegate->WillTerminate(*this);
    }
    RunLoop::Main().Stop();
}

void Application::Reset() noexcept {
    statusBarHidden_.store(false, std::memory_order_relaxed);
    statusBarWrites_.store(0, std::memory_order_relaxed);
    idleTimerDisabled_.store(false, std::memory_order_relaxed);
    delegate_.reset();
    active_ = false;
    terminated_ = false;
}

}  // namespace platform
