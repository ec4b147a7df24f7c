#pragma once

#include <cstdint>
#include <memory>

#include "framework/host/ScreenOrientation.h"

namespace fw {

class GameWindowBase;
class TouchInputState;

// The touch panel of the primary window: the first window the platform received.
class TouchInputFacade {
public:
    static GameWindowBase* PrimaryWindow() noexcept;
    static void SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept;
    static TouchInputState& StateOf(GameWindowBase& window);

    // Without a primary window, reads answer zero and writes go nowhere.
    static std::int32_t DisplayWidth();
    static void SetDisplayWidth(std::int32_t width);
    static std::int32_t DisplayHeight();
    static void SetDisplayHeight(std::int32_t height);
    static ScreenOrientation DisplayOrientation();
    static void SetDisplayOrientation(ScreenOrientation orientation);
};

}  // namespace fw
