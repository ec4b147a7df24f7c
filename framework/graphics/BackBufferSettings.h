#pragma once

#include <cstdint>
#include <memory>

#include "framework/base/ScreenOrientation.h"
#include "framework/math/IntRect.h"

namespace fw {

// The back buffer the device draws to when no render target is bound: size in pixels, colour and
// depth formats, the full-screen flag (mirrored to the platform's status bar), the orientation, and
// what happens to its contents when drawing returns to it. Main thread only: reset reads the screen.
class BackBufferSettings {
public:
    // The size a back buffer starts from before the screen's replaces it; also the host's preferred size.
    static constexpr std::int32_t DefaultHeight = 480;
    static constexpr std::int32_t DefaultWidth = 800;

    // Starts from the host's default size (800x480), then resets from the screen.
    BackBufferSettings();

    // Colour format 0, size from the main screen (swapped in a landscape display orientation),
    // no window handle, full-screen from the status bar, depth format, samples, interval and
    // orientation 0. The switch flag and the usage stay.
    void Reset();
    // A new settings object (the screen read again) with every field copied from this one; the
    // full-screen flag goes through SetFullScreen, so the status bar is set once more.
    std::shared_ptr<BackBufferSettings> Clone() const;

    // (0, 0, width, height).
    IntRect GetBounds() const noexcept { return IntRect{0, 0, width_, height_}; }

    bool GetFullScreen() const noexcept { return fullScreen_; }
    // Stores the flag and hides or shows the platform's status bar to match.
    void SetFullScreen(bool fullScreen);

    std::int32_t GetDepthFormat() const noexcept { return depthFormat_; }
    void SetDepthFormat(std::int32_t value) noexcept { depthFormat_ = value; }
    std::int32_t GetFormat() const noexcept { return format_; }
    void SetFormat(std::int32_t value) noexcept { format_ = value; }
    std::int32_t GetHeight() const noexcept { return height_; }
    void SetHeight(std::int32_t value) noexcept { height_ = value; }
    std::int32_t GetWidth() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    void* GetWindowHandle() const noexcept { return windowHandle_; }
    void SetWindowHandle(void* value) noexcept { windowHandle_ = value; }
    std::int32_t GetSampleSetting() const noexcept { return sampleSetting_; }
    void SetSampleSetting(std::int32_t value) noexcept { sampleSetting_ = value; }
    bool GetSwitchSetting() const noexcept { return switchSetting_; }
    void SetSwitchSetting(bool value) noexcept { switchSetting_ = value; }
    std::int32_t GetIntervalSetting() const noexcept { return intervalSetting_; }
    void SetIntervalSetting(std::int32_t value) noexcept { intervalSetting_ = value; }
    ScreenOrientation GetOrientation() const noexcept { return orientation_; }
    void SetOrientation(ScreenOrientation value) noexcept { orientation_ = value; }
    // 0: the contents are discarded when the device binds the back buffer again after a target.
    std::int32_t GetUsage() const noexcept { return usage_; }
    void SetUsage(std::int32_t value) noexcept { usage_ = value; }

private:
    std::int32_t depthFormat_ = 0;
    std::int32_t format_ = 0;
    std::int32_t height_ = 0;
    std::int32_t width_ = 0;
    void* windowHandle_ = nullptr;
    std::int32_t sampleSetting_ = 0;
    bool fullScreen_ = false;
    bool switchSetting_ = false;
    std::int32_t intervalSetting_ = 0;
    ScreenOrientation orientation_ = ScreenOrientation::Default;
    std::int32_t usage_ = 0;
};

}  // namespace fw
