#pragma once

#include <cstdint>

#include "framework/host/ScreenOrientation.h"
#include "framework/math/Vec2f.h"

namespace fw {

class GameWindowBase;

// The touch state of one window: the display it maps touches onto and the game time new touches carry.
class TouchInputState {
public:
    explicit TouchInputState(GameWindowBase& window) : window_(&window) {}

    std::int32_t DisplayWidth() const noexcept { return displayWidth_; }
    void SetDisplayWidth(std::int32_t width);
    std::int32_t DisplayHeight() const noexcept { return displayHeight_; }
    void SetDisplayHeight(std::int32_t height);
    ScreenOrientation DisplayOrientation() const noexcept { return displayOrientation_; }
    void SetDisplayOrientation(ScreenOrientation orientation) noexcept { displayOrientation_ = orientation; }
    std::int64_t WindowHandle() const noexcept { return windowHandle_; }
    void SetWindowHandle(std::int64_t handle) noexcept { windowHandle_ = handle; }

    const Vec2f& TouchScale() const noexcept { return touchScale_; }
    // Display size over the window's client size, so that touches arrive in display pixels.
    void UpdateTouchScale();

    static std::int64_t CurrentTimestamp() noexcept;
    static void SetCurrentTimestamp(std::int64_t timestamp) noexcept;

private:
    GameWindowBase* window_;
    Vec2f touchScale_{1.0f, 1.0f};
    std::int32_t displayWidth_ = 0;
    std::int32_t displayHeight_ = 0;
    std::int64_t windowHandle_ = 0;
    ScreenOrientation displayOrientation_ = ScreenOrientation::Default;
};

}  // namespace fw
