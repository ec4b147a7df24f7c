#pragma once

#include <cstdint>

namespace fw {

// How KeyframeCurve::ComputeTangent derives a key's tangent from its neighbours. Other values leave
// the tangent as it is.
enum class TangentMode : std::int32_t {
    Flat = 0,
    Linear = 1,
    Smooth = 2,
};

}  // namespace fw
