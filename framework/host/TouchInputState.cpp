#include "framework/host/TouchInputState.h"

#include "framework/host/GameWindowBase.h"

namespace fw {
namespace {

std::int64_t currentTimestamp = 0;

}  // namespace

void TouchInputState::SetDisplayWidth(std::int32_t width) {
    displayWidth_ = width;
    UpdateTouchScale();
}

void TouchInputState::SetDisplayHeight(std::int32_t height) {
    displayHeight_ = height;
    UpdateTouchScale();
}

void TouchInputState::UpdateTouchScale() {
    const IntRect client = window_->ClientArea();
    // A window without area has nothing to scale from; the previous scale stays.
    if (client.Width > 0) {
        touchScale_.X = static_cast<float>(displayWidth_) / static_cast<float>(client.Width);
    }
    if (client.Height > 0) {
        touchScale_.Y = static_cast<float>(displayHeight_) / static_cast<float>(client.Height);
    }
}

std::int64_t TouchInputState::CurrentTimestamp() noexcept { return currentTimestamp; }

void TouchInputState::SetCurrentTimestamp(std::int64_t timestamp) noexcept { currentTimestamp = timestamp; }

}  // namespace fw
