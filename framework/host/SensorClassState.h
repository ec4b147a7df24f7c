#pragma once

#include <cstdint>

#include "framework/base/Event.h"
#include "framework/host/SensorStatus.h"
#include "platform/coremotion/MotionManager.h"

namespace fw {

// The class-wide state of one sensor type: its own motion manager, live-instance count, started flag
// and status, and the notification through which platform readings reach the live instances.
template <class Data>
struct SensorClassState {
    static constexpr std::int32_t MaxInstances = 10;

    platform::MotionManager manager;
    std::int32_t instanceCount = 0;
    bool started = false;
    SensorStatus status = SensorStatus::Unsupported;
    Event<const Data*, const platform::MotionError*> readings;
};

}  // namespace fw
