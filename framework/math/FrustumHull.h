#pragma once

#include <array>

#include "framework/math/PlaneValue.h"
#include "framework/math/Vec3f.h"

namespace fw::detail {

// Exact tests of a frustum's volume (its eight corners and six planes, in the frustum's orders)
// against other volumes, for the containment answers that must tell "apart" from "touching".
// Computed in double; NaN corners never count as separated.
struct FrustumHull {
    const std::array<Vec3f, 8>& corners;
    const std::array<PlaneValue, 6>& planes;

    // True when a separating axis exists between the hull and the box (Min, Max): the box's faces,
    // the hull's faces, or the cross product of an edge of each. Touching is not separated.
    bool IsSeparatedFromBox(const Vec3f& min, const Vec3f& max) const noexcept;
    // Squared distance from the point to the hull's volume; 0 inside it, NaN for a hull with NaN corners.
    double SquaredDistanceTo(const Vec3f& point) const noexcept;
    // The parameter where a ray from origin along direction enters the hull, or a negative value
    // when it misses (also for NaN input). The origin must lie outside.
    double EntryAlongRay(const Vec3f& origin, const Vec3f& direction) const noexcept;
};

}  // namespace fw::detail
