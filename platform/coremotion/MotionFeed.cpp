/*
 * Hands pushed motion readings and errors to the registered handlers. Each push first checks
 * whether its sensor is installed, then calls that sensor's handlers one after another before it
 * returns. A handler gets two pointers, data and error, of which exactly one is set. There is no
 * locking here, so pushes and registrations need to come from one thread or be ordered by the
 * caller.
 */
#include "platform/coremotion/MotionFeed.h"

#include <vector>

namespace platform {
namespace {

// Handlers may start or stop updates while they run, so each push calls a copy of the list.
template <class Map, class... Args>
void CallAll(const Map& handlers, Args... args) {
    std::vector<typename Map::mapped_type> copy;
    copy.reserve(handlers.size());
    for (const auto& entry : handlers) {
        copy.push_back(entry.second);
    }
    // A handler removed by an earlier one during this push is still called once more; one added
    // now waits for the next push.
    for (const auto& handler : copy) {
        handler(args...);
    }
}

}  // namespace

MotionFeed& MotionFeed::Instance() {
    // Never destroyed: motion managers that live in other statics stop their updates here at exit.
    static MotionFeed* const feed = new MotionFeed();
    return *feed;
}

void MotionFeed::Install(bool accelerometer, bool deviceMotion) noexcept {
    accelerometer_ = accelerometer;
    deviceMotion_ = deviceMotion;
}

void MotionFeed::Uninstall() noexcept { Install(false, false); }

void MotionFeed::PushAcceleration(const AccelerometerData& data) {
    if (accelerometer_) {
        // The pointer refers to the pusher's own object, so a handler that needs the reading later
        // must copy it.
        CallAll(accelerometerHandlers_, &data, static_cast<const MotionError*>(nullptr));
    }
}

void MotionFeed::PushAccelerometerError(const MotionError& error) {
    if (accelerometer_) {
        CallAll(accelerometerHandlers_, static_cast<const AccelerometerData*>(nullptr), &error);
    }
}

void MotionFeed::PushDeviceMotion(const DeviceMotion& motion) {
    if (deviceMotion_) {
        CallAll(motionHandlers_, &motion, static_cast<const MotionError*>(nullptr));
    }
}

void MotionFeed::PushDeviceMotionError(const MotionError& error) {
    if (deviceMotion_) {
        CallAll(motionHandlers_, static_cast<const DeviceMotion*>(nullptr), &error);
    }
}

std::int32_t MotionFeed::AddAccelerometerHandler(AccelerometerHandler handler) {
    // Both kinds of handler draw from one counter, so an id belongs to a single handler. Ids start
    // at 1, which leaves 0 free for callers to mean none.
    const std::int32_t id = nextId_++;
    accelerometerHandlers_.emplace(id, std::move(handler));
    return id;
}

std::int32_t MotionFeed::AddDeviceMotionHandler(DeviceMotionHandler handler) {
    const std::int32_t id = nextId_++;
    motionHandlers_.emplace(id, std::move(handler));
    return id;
}

// The id is in one map at most, and erasing an unknown id does nothing, so the caller need not say
// which kind it was.
void MotionFeed::RemoveHandler(std::int32_t id) {
    accelerometerHandlers_.erase(id);
    motionHandlers_.erase(id);
}

}  // namespace platform
