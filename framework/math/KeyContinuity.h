#pragma once

#include <cstdint>

namespace fw {

// How a curve passes from a key to the next one.
enum class KeyContinuity : std::int32_t {
    Smooth = 0,  // Hermite interpolation to the next key
    Step = 1,    // the value holds until the next key
};

}  // namespace fw
