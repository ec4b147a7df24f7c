#pragma once

namespace platform {

// What the host may ask of a desktop window beyond what a phone's single full-screen window needs:
// switching full screen on and off. The desktop backend registers its window while it exists;
// without one (headless, tests) Current() is null and there is nothing to switch. Main thread only.
class DesktopWindow {
public:
    virtual bool IsFullScreen() const = 0;
    // Full screen on the window's display, or back to the size and place the window had before;
    // false when the window system refuses (the window stays as it was).
    virtual bool SetFullScreen(bool fullScreen) = 0;

    static DesktopWindow* Current() noexcept;
    // Null unregisters.
    static void SetCurrent(DesktopWindow* window) noexcept;

protected:
    ~DesktopWindow() = default;
};

}  // namespace platform
