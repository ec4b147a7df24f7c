#pragma once

#include <cstdint>

#include "framework/host/StickDeviceFeatures.h"
#include "framework/host/StickDeviceSnapshot.h"

namespace fw {

// Joystick-style devices. This platform has none: every index describes an absent device.
class StickDevice {
public:
    static bool IsSupported() noexcept { return false; }
    static std::int32_t LastConnectedIndex() noexcept { return -1; }
    static StickDeviceFeatures GetCapabilities(std::int32_t index);
    // A copy of DefaultSnapshot, sharing its empty arrays.
    static StickDeviceSnapshot GetState(std::int32_t index);
    // Leaves the caller's snapshot as it is.
    static void GetStateInto(StickDeviceSnapshot& snapshot, std::int32_t index) noexcept;
    static const StickDeviceSnapshot& DefaultSnapshot();
};

}  // namespace fw
