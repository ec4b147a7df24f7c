#pragma once

#include <cstdint>

namespace fw {

// What a curve gives before its first key (pre-loop) or after its last key (post-loop). Any 32-bit
// value can be stored; values outside the members evaluate as if the position lay within the keys.
enum class CurveLoopMode : std::int32_t {
    Constant = 0,         // the end key's value
    Cycle = 1,            // the key span repeats
    CycleWithOffset = 2,  // repeats, each repetition shifted by (last value - first value)
    Oscillate = 3,        // repeats, every other repetition mirrored
    Linear = 4,           // straight on along the end key's tangent
};

}  // namespace fw
