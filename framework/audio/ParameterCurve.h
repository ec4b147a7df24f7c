#pragma once

#include <cstdint>
#include <vector>

namespace fw {

struct CurvePoint {
    std::int32_t Shape = 0;  // kept from the file; every segment is evaluated as a straight line
    float X = 0.0f;
    float Y = 0.0f;
};

// Maps a variable's value to a sound property (volume, pitch, reverb, filter) or to a reverb
// parameter. Sounds name a curve by the file offset of its first byte.
struct ParameterCurve {
    std::int32_t FileOffset = 0;
    std::int32_t VariableIndex = -1;
    bool IsGlobal = false;
    std::int32_t ParameterCode = 0;
    std::vector<CurvePoint> Points;

    // Flat before the first and after the last point, linear between. No points: IndexOutOfRangeError.
    float Evaluate(float x) const;
};

}  // namespace fw
