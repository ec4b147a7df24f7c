/*
 * Keeps one process-wide pointer to the desktop window without owning it, so the window must be
 * unregistered before it is destroyed.
 */
#include "platform/uikit/DesktopWindow.h"

namespace platform {

namespace {

DesktopWindow*& Registered() noexcept {
    static DesktopWindow* window = nullptr;
    return window;
}

}  // namespace

DesktopWindow* DesktopWindow::Current() noexcept { return Registered(); }

void DesktopWindow::SetCurrent(DesktopWindow* window) noexcept { Registered() = window; }

}  // namespace platform
