#pragma once

#include <memory>

namespace fw {

class GameWindowBase;

// The mouse of the primary window.
class PointerInput {
public:
    static GameWindowBase* PrimaryWindow() noexcept;
    static void SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept;
};

}  // namespace fw
