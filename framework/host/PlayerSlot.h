#pragma once

#include <cstdint>

namespace fw {

// The four player slots a gamepad can hold.
enum class PlayerSlot : std::int32_t {
    One = 0,
    Two = 1,
    Three = 2,
    Four = 3,
};

}  // namespace fw
