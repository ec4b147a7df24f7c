/*
 * Names the two states a key can be in when polled.
 */
#pragma once

#include <cstdint>

namespace fw {

enum class KeyPosition : std::int32_t {
    Up = 0,
    Down = 1,
};

}  // namespace fw
