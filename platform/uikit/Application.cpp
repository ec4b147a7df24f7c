#include "platform/uikit/Application.h"

namespace platform {

Application& Application::Shared() {
    static Application shared;
    return shared;
}

void Application::Reset() noexcept {
    statusBarHidden_.store(false, std::memory_order_relaxed);
    statusBarWrites_.store(0, std::memory_order_relaxed);
}

}  // namespace platform
