#pragma once

#include <optional>

#include "framework/math/IntPoint2.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game::activeinput {

// Touch play: no pad is the active input device.
inline bool IsTouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// The active input device's pointer position; none without an active device.
inline std::optional<fw::IntPoint2> Pointer() {
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    return device != nullptr ? device->GetPointerPosition() : std::nullopt;
}

}  // namespace game::activeinput
