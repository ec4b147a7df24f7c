#pragma once

#include "framework/base/ServiceObject.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"

namespace testsupport {

// Offers a device the test owns to whatever looks the device provider up among the services.
class DeviceProvider : public fw::ServiceObject, public fw::DeviceProviderService {
public:
    explicit DeviceProvider(fw::RenderDevice* device) : device_(device) {}
    fw::RenderDevice* Device() const override { return device_; }

private:
    fw::RenderDevice* device_;
};

}  // namespace testsupport
