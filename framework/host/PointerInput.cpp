#include "framework/host/PointerInput.h"

#include <utility>

#include "framework/host/GameWindowBase.h"

namespace fw {
namespace {

std::shared_ptr<GameWindowBase>& Primary() {
    static std::shared_ptr<GameWindowBase> primary;
    return primary;
}

}  // namespace

GameWindowBase* PointerInput::PrimaryWindow() noexcept { return Primary().get(); }

void PointerInput::SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept {
    Primary() = std::move(window);
}

}  // namespace fw
