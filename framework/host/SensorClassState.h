#pragma once

#include <cstdint>

#include "framework/base/Event.h"
#include "framework/host/SensorStatus.h"

namespace platform {
class MotionManager;
struct MotionError;
}  // namespace platform

namespace fw {

// The class-wide state of one sensor type: its own motion manager, live-instance count, started flag
// and status, and the notification through which platform readings reach the live instances.
template <class Data>
struct SensorClassState {
    static constexpr std::int32_t MaxInstances = 10;

    // Made once with the state and never released, like the state itself; held by reference so the
    // motion stand-in stays out of this header.
    explicit SensorClassState(platform::MotionManager& motion) noexcept : manager(motion) {}

    platform::MotionManager& manager;
    std::int32_t instanceCount = 0;
    bool started = false;
    SensorStatus status = SensorStatus::Unsupported;
    Event<const Data*, const platform::MotionError*> readings;
};

}  // namespace fw
