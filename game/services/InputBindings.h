#pragma once

#include "game/services/InputDeviceInterface.h"

namespace game {

// Placeholder until the input bindings land: no device is ever created, so there is never an active
// input device and nothing is pending to forward.
class InputBindings {
public:
    static InputBindings& Instance() {
        static InputBindings instance;
        return instance;
    }

    // Forwards a pending notification to the active device; none is ever pending here.
    void NotifyDeviceIfPending() {}
    // The device in the active slot, or none.
    InputDeviceInterface* GetActiveDevice() const noexcept { return nullptr; }
    // True when no game controller is the active input (touch play): always, without a device.
    bool GetActiveDeviceFlag() const noexcept { return true; }
};

}  // namespace game
