/*
 * Measures a point against a plane in two independent ways, summing in double before one narrowing
 * to float.
 */
#include "framework/math/PlaneMath.h"

#include <cmath>

namespace fw {

float PlaneMath::ClassifyPoint(const Vec3f& point, const PlaneValue& plane) noexcept {
    const Vec3f& n = plane.Normal;
    const double sum = ((static_cast<double>(point.X) * n.X + static_cast<double>(point.Y) * n.Y) +
                        static_cast<double>(point.Z) * n.Z) +
                       plane.D;
    return static_cast<float>(sum);
}

float PlaneMath::NormalProjection(const Vec3f& point, const PlaneValue& plane) noexcept {
    const Vec3f& n = plane.Normal;
    // Normal (0, 0, 2) and point (0, 0, -3) give along -6 and length 2, so the result is 3.
    const double along = (static_cast<double>(n.X) * point.X + static_cast<double>(n.Y) * point.Y) +
                         static_cast<double>(n.Z) * point.Z;
    const double length = std::sqrt((static_cast<double>(n.X) * n.X + static_cast<double>(n.Y) * n.Y) +
                                    static_cast<double>(n.Z) * n.Z);
    // fabs drops the side; a zero normal divides 0 by 0 into NaN.
    return static_cast<float>(std::fabs(along / length));
}

}  // namespace fw
