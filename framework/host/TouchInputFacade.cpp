#include "framework/host/TouchInputFacade.h"

#include "framework/host/GameWindowBase.h"
#include "framework/host/TouchInputState.h"

namespace fw {
namespace {

std::shared_ptr<GameWindowBase>& Primary() {
    static std::shared_ptr<GameWindowBase> primary;
    return primary;
}

TouchInputState* PrimaryState() {
    const auto& window = Primary();
    return window ? &window->TouchState() : nullptr;
}

}  // namespace

GameWindowBase* TouchInputFacade::PrimaryWindow() noexcept { return Primary().get(); }

void TouchInputFacade::SetPrimaryWindow(std::shared_ptr<GameWindowBase> window) noexcept {
    Primary() = std::move(window);
}

TouchInputState& TouchInputFacade::StateOf(GameWindowBase& window) { return window.TouchState(); }

std::int32_t TouchInputFacade::DisplayWidth() {
    const auto* state = PrimaryState();
    return state ? state->DisplayWidth() : 0;
}

void TouchInputFacade::SetDisplayWidth(std::int32_t width) {
    if (auto* state = PrimaryState()) {
        state->SetDisplayWidth(width);
    }
}

std::int32_t TouchInputFacade::DisplayHeight() {
    const auto* state = PrimaryState();
    return state ? state->DisplayHeight() : 0;
}

void TouchInputFacade::SetDisplayHeight(std::int32_t height) {
    if (auto* state = PrimaryState()) {
        state->SetDisplayHeight(height);
    }
}

ScreenOrientation TouchInputFacade::DisplayOrientation() {
    const auto* state = PrimaryState();
    return state ? state->DisplayOrientation() : ScreenOrientation::Default;
}

void TouchInputFacade::SetDisplayOrientation(ScreenOrientation orientation) {
    if (auto* state = PrimaryState()) {
        state->SetDisplayOrientation(orientation);
    }
}

}  // namespace fw
