#pragma once

namespace fw {

class RenderDevice;

// Gives the graphics device, or null before it exists.
class DeviceProviderService {
public:
    virtual ~DeviceProviderService() = default;
    virtual RenderDevice* Device() const = 0;
};

}  // namespace fw
