/*
 * Keeps one primary window for the process and reads or changes the mouse state stored in it.
 */
#include "framework/host/PointerInput.h"

#include <utility>

#include "framework/host/GameWindowBase.h"

namespace fw {
namespace {

// Shares ownership, so the window stays alive until another pointer, or an empty one, replaces it.
std::shared_ptr<GameWindowBase>& Primary() {
    static std::shared_ptr<GameWindowBase> primary;
    return primary;
}

}  // namespace

GameWindowBase* PointerInput::PrimaryWindow() noexcept { return Primary().get(); }

void PointerInput::SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept {
    Primary() = std::move(window);
}

PointerSnapshot PointerInput::GetState() noexcept {
    const auto& window = Primary();
    // Without a primary window the caller gets a default snapshot.
    return window ? window->MouseState() : PointerSnapshot();
}

PointerSnapshot PointerInput::GetStateOf(const GameWindowBase& window) noexcept { return window.MouseState(); }

void PointerInput::SetPosition(std::int32_t x, std::int32_t y) noexcept {
    // Without a primary window the position is dropped, not remembered.
    if (const auto& window = Primary()) {
        window->MouseState().X = x;
        window->MouseState().Y = y;
    }
}

}  // namespace fw
