#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/coremotion/MotionData.h"

namespace platform {

// Where motion readings come from. This desktop has no accelerometer and no magnetometer, so by
// default nothing is present and nothing arrives; tests install the feed to make the sensors present
// and push readings and errors, which reach every running update handler on the pushing thread.
class MotionFeed {
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData*, const MotionError*)>;
    using DeviceMotionHandler = std::function<void(const DeviceMotion*, const MotionError*)>;

    static MotionFeed& Instance();

    void Install(bool accelerometer, bool deviceMotion) noexcept;
    // Back to no sensors; running handlers stay registered but nothing reaches them.
    void Uninstall() noexcept;
    bool AccelerometerPresent() const noexcept { return accelerometer_; }
    bool DeviceMotionPresent() const noexcept { return deviceMotion_; }

    void PushAcceleration(const AccelerometerData& data);
    void PushAccelerometerError(const MotionError& error);
    void PushDeviceMotion(const DeviceMotion& motion);
    void PushDeviceMotionError(const MotionError& error);

    std::int32_t AddAccelerometerHandler(AccelerometerHandler handler);
    std::int32_t AddDeviceMotionHandler(DeviceMotionHandler handler);
    void RemoveHandler(std::int32_t id);
    std::size_t HandlerCount() const noexcept { return accelerometerHandlers_.size() + motionHandlers_.size(); }

private:
    bool accelerometer_ = false;
    bool deviceMotion_ = false;
    std::int32_t nextId_ = 1;
    std::map<std::int32_t, AccelerometerHandler> accelerometerHandlers_;
    std::map<std::int32_t, DeviceMotionHandler> motionHandlers_;
};

}  // namespace platform
