/*
 * Answers every joystick query as for an absent device, whatever index is given.
 */
#include "framework/host/StickDevice.h"

namespace fw {

StickDeviceFeatures StickDevice::GetCapabilities(std::int32_t) {
    StickDeviceFeatures features;
    // Makes the label a present string, while DeviceTag stays an absent optional.
    features.DisplayLabel = std::string();
    return features;
}

StickDeviceSnapshot StickDevice::GetState(std::int32_t) { return DefaultSnapshot(); }

void StickDevice::GetStateInto(StickDeviceSnapshot&, std::int32_t) noexcept {}

const StickDeviceSnapshot& StickDevice::DefaultSnapshot() {
    // Built once, on the first call. The arrays are non-null, so readers can dereference them even
    // though the device is not connected.
    static const StickDeviceSnapshot snapshot{false, std::make_shared<const std::vector<std::int32_t>>(),
                                              std::make_shared<const std::vector<ButtonPressState>>(),
                                              std::make_shared<const std::vector<StickDeviceHat>>()};
    return snapshot;
}

}  // namespace fw
