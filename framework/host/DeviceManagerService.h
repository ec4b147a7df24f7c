#pragma once

namespace fw {

// What the host asks of the object that owns the graphics device.
class DeviceManagerService {
public:
    virtual ~DeviceManagerService() = default;
    virtual void CreateDevice() = 0;
    virtual bool BeginDraw() = 0;
    virtual void EndDraw() = 0;
};

}  // namespace fw
