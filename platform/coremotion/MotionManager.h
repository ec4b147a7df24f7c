#pragma once

#include <cstdint>
#include <functional>

#include "platform/coremotion/MotionData.h"

namespace platform {

// Stand-in for the motion manager: accelerometer and device-motion updates with their intervals,
// over the motion feed. Updates are delivered on the thread that pushes them; there is no operation
// queue, no gyroscope, no attitude and no altimeter. Starting again replaces the running handler.
class MotionManager {
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData*, const MotionError*)>;
    using DeviceMotionHandler = std::function<void(const DeviceMotion*, const MotionError*)>;

    MotionManager() = default;
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;
    ~MotionManager();

    bool isAccelerometerAvailable() const noexcept;
    bool isDeviceMotionAvailable() const noexcept;

    void startAccelerometerUpdates(AccelerometerHandler handler);
    void stopAccelerometerUpdates() noexcept;
    void startDeviceMotionUpdates(std::int32_t referenceFrame, DeviceMotionHandler handler);
    void stopDeviceMotionUpdates() noexcept;
    bool isAccelerometerActive() const noexcept { return accelerometerId_ != 0; }
    bool isDeviceMotionActive() const noexcept { return motionId_ != 0; }
    std::int32_t referenceFrame() const noexcept { return referenceFrame_; }

    double accelerometerUpdateInterval() const noexcept { return accelerometerInterval_; }
    void setAccelerometerUpdateInterval(double seconds) noexcept { accelerometerInterval_ = seconds; }
    double magnetometerUpdateInterval() const noexcept { return magnetometerInterval_; }
    void setMagnetometerUpdateInterval(double seconds) noexcept { magnetometerInterval_ = seconds; }

private:
    std::int32_t accelerometerId_ = 0;
    std::int32_t motionId_ = 0;
    std::int32_t referenceFrame_ = 0;
    double accelerometerInterval_ = 0.01;
    double magnetometerInterval_ = 0.01;
};

}  // namespace platform
