#pragma once

#include <cstdint>

namespace fw {

// How a stick's raw position is shaped. Any other value shapes like None.
enum class StickDeadZone : std::int32_t {
    None = 0,
    PerAxis = 1,
    Radial = 2,
};

}  // namespace fw
