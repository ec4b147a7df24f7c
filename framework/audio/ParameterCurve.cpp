#include "framework/audio/ParameterCurve.h"

#include "framework/base/Errors.h"

namespace fw {

float ParameterCurve::Evaluate(float x) const {
    if (Points.empty()) {
        throw IndexOutOfRangeError("a parameter curve without points cannot be evaluated");
    }
    const CurvePoint& first = Points.front();
    const CurvePoint& last = Points.back();
    if (x <= first.X) {
        return first.Y;
    }
    if (last.X <= x) {
        return last.Y;
    }
    for (std::size_t i = 1; i < Points.size(); ++i) {
        const CurvePoint& b = Points[i];
        if (b.X >= x) {
            const CurvePoint& a = Points[i - 1];
            const double span = static_cast<double>(b.X) - a.X;
            // Points out of order (or NaN) could leave no gap to divide by: take the point itself.
            if (!(span > 0.0)) {
                return b.Y;
            }
            const auto t = static_cast<float>((static_cast<double>(x) - a.X) / span);
            return a.Y + (b.Y - a.Y) * t;
        }
    }
    // Only a NaN argument gets here: no point compares at or above it.
    return last.Y;
}

}  // namespace fw
