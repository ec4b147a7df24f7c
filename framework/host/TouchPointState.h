/*
 * Numbers the states a touch can be in, from 0 to 3.
 */
#pragma once

#include <cstdint>

namespace fw {

enum class TouchPointState : std::int32_t {
    None = 0,
    Moved = 1,
    Pressed = 2,
    Released = 3,
};

}  // namespace fw
