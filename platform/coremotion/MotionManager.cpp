/*
 * Registers at most one handler of each kind with the shared MotionFeed and remembers their ids.
 * An id of 0 means not running, which is also what the active queries test.
 */
#include "platform/coremotion/MotionManager.h"

#include "platform/coremotion/MotionFeed.h"

namespace platform {

// The feed outlives the manager and would go on calling its handlers if they stayed registered.
MotionManager::~MotionManager() {
    stopAccelerometerUpdates();
    stopDeviceMotionUpdates();
}

bool MotionManager::isAccelerometerAvailable() const noexcept { return MotionFeed::Instance().AccelerometerPresent(); }

bool MotionManager::isDeviceMotionAvailable() const noexcept { return MotionFeed::Instance().DeviceMotionPresent(); }

void MotionManager::startAccelerometerUpdates(AccelerometerHandler handler) {
    // The old handler goes first: overwriting its id would leave it registered with no way to
    // remove it.
    stopAccelerometerUpdates();
    accelerometerId_ = MotionFeed::Instance().AddAccelerometerHandler(std::move(handler));
}

void MotionManager::stopAccelerometerUpdates() noexcept {
    if (accelerometerId_ != 0) {
        MotionFeed::Instance().RemoveHandler(accelerometerId_);
        accelerometerId_ = 0;
    }
}

void MotionManager::startDeviceMotionUpdates(std::int32_t referenceFrame, DeviceMotionHandler handler) {
    stopDeviceMotionUpdates();
    referenceFrame_ = referenceFrame;
    motionId_ = MotionFeed::Instance().AddDeviceMotionHandler(std::move(handler));
}

void MotionManager::stopDeviceMotionUpdates() noexcept {
    // The test makes a second stop harmless.
    if (motionId_ != 0) {
        MotionFeed::Instance().RemoveHandler(motionId_);
        motionId_ = 0;
    }
}

}  // namespace platform
