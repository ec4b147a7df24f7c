/*
 * Answers separation, distance and ray-entry questions about a convex volume given by eight
 * corners and six planes. The box test projects both corner sets onto candidate axes and stops at
 * the first gap. The distance test uses the planes to decide whether the point is inside and
 * otherwise measures to the triangulated faces, while the ray test uses the planes alone. Corners
 * and planes must therefore describe the same volume, with plane normals pointing outward.
 */
#include "framework/math/FrustumHull.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fw::detail {

namespace {

struct V3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Each float converts to double exactly, so rounding starts only in the later arithmetic.
V3 Wide(const Vec3f& v) noexcept {
    return {v.X, v.Y, v.Z};
}
V3 operator-(V3 a, V3 b) noexcept {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) noexcept {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, double s) noexcept {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(V3 a, V3 b) noexcept {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) noexcept {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Corner indexes of the frustum's faces (near, far, left, right, top, bottom), each around its rim.
constexpr int Faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 2, 6, 7}};
// Four edges around the near face, four around the far face, then the four that join them.
constexpr int Edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Starts inverted, so the first ordinary projection sets both ends.
struct Interval {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool unordered = false;  // a NaN projection: the interval is unknown
};

template <std::size_t N>
Interval Project(const std::array<V3, N>& points, V3 axis) noexcept {
    Interval interval;
    for (const V3& point : points) {
        const double d = Dot(point, axis);
        interval.unordered = interval.unordered || std::isnan(d);
        // With a NaN as second argument std::min and std::max keep the old bound, so the NaN would
        // vanish without the flag set above.
        interval.low = std::min(interval.low, d);
        interval.high = std::max(interval.high, d);
    }
    return interval;
}

// Strictly apart on the axis; a zero axis or NaN never separates.
bool Apart(const Interval& a, const Interval& b) noexcept {
    // A zero axis projects finite points to 0, and 0 < 0 fails, so degenerate axes need no special
    // case.
    return !a.unordered && !b.unordered && (a.high < b.low || b.high < a.low);
}

// Closest point of the triangle (a, b, c) to p, by the triangle's Voronoi regions.
V3 ClosestOnTriangle(V3 p, V3 a, V3 b, V3 c) noexcept {
    const V3 ab = b - a;
    const V3 ac = c - a;
    const V3 ap = p - a;
    const double d1 = Dot(ab, ap);
    const double d2 = Dot(ac, ap);
    if (d1 <= 0.0 && d2 <= 0.0) {
        return a;
    }
    const V3 bp = p - b;
    const double d3 = Dot(ab, bp);
    const double d4 = Dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) {
        return b;
    }
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        // The difference d1 - d3 is the squared length of ab. For a at 0, b at 2 and p above 0.5
        // on that line, d1 is 1 and d3 is -3, so the point lies 1/4 of the way along.
        return a + ab * (d1 / (d1 - d3));
    }
    const V3 cp = p - c;
    const double d5 = Dot(ab, cp);
    const double d6 = Dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) {
        return c;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        return a + ac * (d2 / (d2 - d6));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // The three values are unnormalised barycentric weights, and dividing by their sum makes them
    // add up to 1.
    const double denominator = 1.0 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

std::array<V3, 8> WideCorners(const std::array<Vec3f, 8>& corners) noexcept {
    std::array<V3, 8> wide;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        wide[i] = Wide(corners[i]);
    }
    return wide;
}

double SignedDistance(const PlaneValue& plane, V3 point) noexcept {
    return Dot(Wide(plane.Normal), point) + plane.D;
}

}  // namespace

bool FrustumHull::IsSeparatedFromBox(const Vec3f& min, const Vec3f& max) const noexcept {
    const std::array<V3, 8> hull = WideCorners(corners);
    const std::array<V3, 8> box = {V3{min.X, min.Y, min.Z}, V3{max.X, min.Y, min.Z}, V3{min.X, max.Y, min.Z},
                                   V3{max.X, max.Y, min.Z}, V3{min.X, min.Y, max.Z}, V3{max.X, min.Y, max.Z},
                                   V3{min.X, max.Y, max.Z}, V3{max.X, max.Y, max.Z}};
    // The box's three face normals are also its three edge directions, so this array serves both
    // the face test and the edge cross products below.
    const V3 boxAxes[3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};

    for (const V3& axis : boxAxes) {
        if (Apart(Project(box, axis), Project(hull, axis))) {
            return true;
        }
    }
    for (const auto& face : Faces) {
        // The cross product of the diagonals is normal to any planar quad, also a degenerate one.
        const V3 axis = Cross(hull[face[2]] - hull[face[0]], hull[face[3]] - hull[face[1]]);
        if (Apart(Project(box, axis), Project(hull, axis))) {
            return true;
        }
    }
    for (const auto& edge : Edges) {
        const V3 direction = hull[edge[1]] - hull[edge[0]];
        for (const V3& boxAxis : boxAxes) {
            // An edge parallel to the box axis gives a zero vector, which cannot separate. The
            // axes are left unnormalised because both intervals on an axis scale alike.
            const V3 axis = Cross(boxAxis, direction);
            if (Apart(Project(box, axis), Project(hull, axis))) {
                return true;
            }
        }
    }
    return false;
}

double FrustumHull::SquaredDistanceTo(const Vec3f& point) const noexcept {
    const V3 p = Wide(point);
    // Without this test an inner point would get its distance to the nearest face instead of 0. A
    // NaN plane fails the comparison and sends the point on to the corner-based search.
    const bool inside = std::all_of(planes.begin(), planes.end(),
                                    [p](const PlaneValue& plane) { return SignedDistance(plane, p) <= 0.0; });
    if (inside) {
        return 0.0;
    }
    const std::array<V3, 8> hull = WideCorners(corners);
    double best = std::numeric_limits<double>::infinity();
    for (const auto& face : Faces) {
        // Each quad is split along the diagonal from its first to its third corner, and the
        // nearest of the resulting triangles decides.
        for (const auto& triangle : {std::array<int, 3>{face[0], face[1], face[2]},
                                     std::array<int, 3>{face[0], face[2], face[3]}}) {
            const V3 closest = ClosestOnTriangle(p, hull[triangle[0]], hull[triangle[1]], hull[triangle[2]]);
            const V3 offset = p - closest;
            const double squared = Dot(offset, offset);
            if (std::isnan(squared)) {
                return squared;  // an unknown hull is never reported apart
            }
            best = std::min(best, squared);
        }
    }
    return best;
}

double FrustumHull::EntryAlongRay(const Vec3f& origin, const Vec3f& direction) const noexcept {
    const V3 o = Wide(origin);
    const V3 d = Wide(direction);
    // Starting at 0 keeps the entry from falling behind the origin.
    double enter = 0.0;
    double exit = std::numeric_limits<double>::infinity();
    // Clip the half-line against each plane's inner half-space (N . x + D <= 0).
    for (const PlaneValue& plane : planes) {
        const double along = Dot(Wide(plane.Normal), d);
        const double distance = SignedDistance(plane, o);
        if (std::isnan(along) || std::isnan(distance)) {
            return -1.0;  // no defined entry point
        }
        if (along == 0.0) {
            if (distance > 0.0) {
                return -1.0;  // parallel and outside this plane
            }
            continue;
        }
        // In units of the direction's length. For the plane x <= 5, an origin at x = 8 and a
        // direction of -1 along x, distance is 3 and along is -1, so t is 3.
        const double t = -distance / along;
        // A negative value means the ray heads inward through this plane, so it bounds the entry;
        // a positive one bounds the exit.
        if (along < 0.0) {
            enter = std::max(enter, t);
        } else {
            exit = std::min(exit, t);
        }
        // The ray leaves one half-space before it enters another. Equal values still count as a
        // hit, so grazing an edge or corner is not a miss.
        if (enter > exit) {
            return -1.0;
        }
    }
    return enter;
}

}  // namespace fw::detail
