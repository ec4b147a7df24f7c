#pragma once

#include <cstdint>
#include <memory>

#include "framework/host/PointerSnapshot.h"

namespace fw {

class GameWindowBase;

// The mouse of the primary window: the first window the platform received. Main thread only.
class PointerInput {
public:
    static GameWindowBase* PrimaryWindow() noexcept;
    static void SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept;

    // A copy of the primary window's mouse; all zero while there is no primary window.
    static PointerSnapshot GetState() noexcept;
    static PointerSnapshot GetStateOf(const GameWindowBase& window) noexcept;
    // Moves the primary window's mouse; without a primary window it does nothing.
    static void SetPosition(std::int32_t x, std::int32_t y) noexcept;
    // Reads always give the zero handle; writes are accepted and ignored.
    static std::int64_t WindowHandle() noexcept { return 0; }
    static void SetWindowHandle(std::int64_t) noexcept {}
};

}  // namespace fw
