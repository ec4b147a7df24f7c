#pragma once

#include <cstdint>

namespace fw {

enum class RunMode : std::int32_t {
    // The platform delivers ticks; GameHost::Run returns at once.
    Asynchronous = 0,
    // The platform runs a blocking loop inside GameHost::Run.
    Synchronous = 1,
};

}  // namespace fw
