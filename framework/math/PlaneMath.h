#pragma once

#include "framework/math/PlaneValue.h"
#include "framework/math/Vec3f.h"

namespace fw {

// Stateless measures of a point against a plane.
struct PlaneMath {
    // Normal . p + D, rounded once: the signed distance when the normal has unit length.
    static float ClassifyPoint(const Vec3f& point, const PlaneValue& plane) noexcept;
    // |Normal . p| / |Normal|, in double and rounded once. D does not enter: this is the distance
    // from the parallel plane through the origin.
    static float NormalProjection(const Vec3f& point, const PlaneValue& plane) noexcept;
};

}  // namespace fw
