#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/BackBufferSettings.h"
#include "framework/resources/DisplayAdapter.h"

namespace fw {

// What a device is about to be created with; handlers of the device manager's BeforeDeviceCreate may
// change the settings object and the profile.
struct DeviceCreationInfo {
    std::shared_ptr<DisplayAdapter> Adapter;
    std::shared_ptr<BackBufferSettings> Settings;
    std::int32_t Profile = 0;
};

// Arguments of BeforeDeviceCreate: the record that the handlers edit in place.
class DeviceCreationArgs {
public:
    explicit DeviceCreationArgs(DeviceCreationInfo& info) : info_(&info) {}
    DeviceCreationInfo& Info() const noexcept { return *info_; }

private:
    DeviceCreationInfo* info_;
};

}  // namespace fw
