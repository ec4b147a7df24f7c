/*
 * Names the states a sensor can report; values 3 and 4 are unassigned.
 */
#pragma once

#include <cstdint>

namespace fw {

enum class SensorStatus : std::int32_t {
    Unsupported = 0,
    Active = 1,
    Idle = 2,
    Stopped = 5,
};

}  // namespace fw
