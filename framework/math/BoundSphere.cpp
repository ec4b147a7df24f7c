/*
 * Tests a sphere against points, planes, rays and other volumes, and builds spheres from boxes,
 * frusta, point sets, merges and matrix transforms. Distance tests compare squares where they can,
 * and the containment tests for boxes and frusta first run each corner through ContainsPointRef,
 * then fall back to the distance from the centre to the volume. PointsStart gathers extreme points
 * for a first sphere, and Enclose enlarges a sphere to take in a point outside it. Box
 * intersection and ray queries are passed to the other type, so their rules live there.
 */
#include "framework/math/BoundSphere.h"

#include <array>
#include <cmath>

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/FloatHash.h"
#include "framework/math/FloatMath.h"
#include "framework/math/FloatText.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/ViewFrustum.h"
#include "framework/math/Precision.h"

namespace fw {

using precision::Wide;

namespace {

// a when a > b, a when a is NaN, else b.
float Maximum(float a, float b) noexcept {
    // A NaN in b also comes through, since both conditions then fail and b is returned.
    return (a > b || std::isnan(a)) ? a : b;
}

}  // namespace

ContainmentKind BoundSphere::ContainsBox(const AxisAlignedBox& box) const noexcept {
    ContainmentKind result{};
    ContainsBoxRef(box, result);
    return result;
}

void BoundSphere::ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept {
    bool allInside = true;
    for (const Vec3f& corner : box.GetCorners()) {
        ContainmentKind kind{};
        ContainsPointRef(corner, kind);
        // A corner exactly on the surface is reported as Intersects and still counts as inside, so
        // only Disjoint clears the flag. A sphere is convex, so holding every corner means holding
        // the whole box.
        allInside = allInside && kind != ContainmentKind::Disjoint;
    }
    if (allInside) {
        result = ContainmentKind::Contains;
        return;
    }
    const double centre[3] = {Center.X, Center.Y, Center.Z};
    const double lows[3] = {box.Min.X, box.Min.Y, box.Min.Z};
    const double highs[3] = {box.Max.X, box.Max.Y, box.Max.Z};
    double squared = 0.0;
    // Sums the squared gap from the centre to the nearest point of the box; an axis on which the
    // centre lies within the box's range adds nothing.
    for (int axis = 0; axis < 3; ++axis) {
        if (centre[axis] < lows[axis]) {
            squared += (centre[axis] - lows[axis]) * (centre[axis] - lows[axis]);
        } else if (centre[axis] > highs[axis]) {
            squared += (centre[axis] - highs[axis]) * (centre[axis] - highs[axis]);
        }
    }
    // Strict, so a box that only touches the sphere intersects: x range 0..1, centre x 3 and
    // radius 2 give 4 > 4, which is false.
    result = squared > Wide(Radius) * Radius ? ContainmentKind::Disjoint : ContainmentKind::Intersects;
}

ContainmentKind BoundSphere::ContainsFrustum(const ViewFrustum& frustum) const noexcept {
    ContainmentKind result{};
    ContainsFrustumRef(frustum, result);
    return result;
}

void BoundSphere::ContainsFrustumRef(const ViewFrustum& frustum, ContainmentKind& result) const noexcept {
    bool allInside = true;
    for (const Vec3f& corner : frustum.GetCorners()) {
        ContainmentKind kind{};
        ContainsPointRef(corner, kind);
        allInside = allInside && kind != ContainmentKind::Disjoint;
    }
    if (allInside) {
        result = ContainmentKind::Contains;
        return;
    }
    // No corner needs to be inside for the volumes to meet, as when the sphere pokes through a
    // face, so the distance to the hull decides.
    const double squared = frustum.Hull().SquaredDistanceTo(Center);
    result = squared > Wide(Radius) * Radius ? ContainmentKind::Disjoint : ContainmentKind::Intersects;
}

ContainmentKind BoundSphere::ContainsSphere(const BoundSphere& sphere) const noexcept {
    ContainmentKind result{};
    ContainsSphereRef(sphere, result);
    return result;
}

void BoundSphere::ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept {
    float d2 = 0.0f;
    Vec3f::DistanceSquaredRef(sphere.Center, Center, d2);
    const double reach = Wide(sphere.Radius) + Radius;
    // Comparing squares avoids a square root. Equality is not Disjoint, so spheres touching from
    // outside go on to the next test.
    if (reach * reach < d2) {
        result = ContainmentKind::Disjoint;
        return;
    }
    // Only a sphere at least as large can hold the other: the room left must not be negative.
    const double room = Wide(Radius) - sphere.Radius;
    // Radii 5 and 2 leave room 3, so centres up to 3 apart give Contains, inner contact included.
    // With the radii swapped the room is -3, whose square 9 would pass for centres 1 apart if the
    // sign were not tested.
    result = (room >= 0.0 && room * room >= d2) ? ContainmentKind::Contains : ContainmentKind::Intersects;
}

ContainmentKind BoundSphere::ContainsPoint(const Vec3f& point) const noexcept {
    ContainmentKind result{};
    ContainsPointRef(point, result);
    return result;
}

void BoundSphere::ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept {
    // Unlike the box's point test, this one has three outcomes, so callers that want the surface
    // to count as inside must compare against Disjoint and not against Contains.
    const float r2 = Radius * Radius;
    float d2 = 0.0f;
    Vec3f::DistanceSquaredRef(point, Center, d2);
    if (d2 > r2) {
        result = ContainmentKind::Disjoint;
    } else if (d2 < r2) {
        result = ContainmentKind::Contains;
    } else {
        // On the surface; a NaN lands here too.
        result = ContainmentKind::Intersects;
    }
}

BoundSphere BoundSphere::FromBox(const AxisAlignedBox& box) noexcept {
    BoundSphere result;
    FromBoxRef(box, result);
    return result;
}

void BoundSphere::FromBoxRef(const AxisAlignedBox& box, BoundSphere& result) noexcept {
    // The sum is widened before halving, so two bounds near the float limit do not overflow on the
    // way to a centre that itself fits.
    const Vec3f centre(static_cast<float>((Wide(box.Min.X) + box.Max.X) * 0.5),
                       static_cast<float>((Wide(box.Min.Y) + box.Max.Y) * 0.5),
                       static_cast<float>((Wide(box.Min.Z) + box.Max.Z) * 0.5));
    // The centre is the midpoint, so all corners are equally far and one distance is enough. A box
    // from (0, 0, 0) to (2, 4, 4) has centre (1, 2, 2) and radius 3.
    const float radius = Vec3f::Distance(centre, box.Max);
    result = BoundSphere(centre, radius);
}

BoundSphere BoundSphere::FromFrustum(const ViewFrustum& frustum) {
    return FromPoints(frustum.GetCorners());
}

BoundSphere BoundSphere::FromPoints(ArrayArg<const Vec3f> points) {
    if (!points) {
        throw ArgumentNullError("points is missing");
    }
    return FromPoints(*points);
}

// Keeps the whole point for each extreme, not just the coordinate, because FirstGuess measures
// full distances between the pairs. The tests are independent, as one point may be extreme on
// several axes.
void BoundSphere::PointsStart::TakeIn(const Vec3f& point) noexcept {
    // Strict comparisons: the earliest point wins a tie.
    if (point.X < minX.X) {
        minX = point;
    }
    if (point.X > maxX.X) {
        maxX = point;
    }
    if (point.Y < minY.Y) {
        minY = point;
    }
    if (point.Y > maxY.Y) {
        maxY = point;
    }
    if (point.Z < minZ.Z) {
        minZ = point;
    }
    if (point.Z > maxZ.Z) {
        maxZ = point;
    }
}

BoundSphere BoundSphere::PointsStart::FirstGuess() const noexcept {
    const float dx = Vec3f::DistanceSquared(maxX, minX);
    const float dy = Vec3f::DistanceSquared(maxY, minY);
    const float dz = Vec3f::DistanceSquared(maxZ, minZ);
    Vec3f low = minX;
    Vec3f high = maxX;
    // The Y or Z pair replaces the X pair only when it is strictly farther apart than both others.
    // The sphere spans the chosen pair as its diameter, so other points may still lie outside it.
    if (dy > dx && dy > dz) {
        low = minY;
        high = maxY;
    }
    if (dz > dx && dz > dy) {
        low = minZ;
        high = maxZ;
    }
    const Vec3f centre = (low + high) * 0.5f;
    return BoundSphere(centre, Vec3f::Distance(high, centre));
}

void BoundSphere::Enclose(const Vec3f& point) noexcept {
    const Vec3f diff = point - Center;
    const float squared = diff.LengthSquared();
    // Phrased as a negation so that a NaN distance leaves the sphere unchanged. Past this line
    // squared is above zero, so the division by length below has a nonzero divisor.
    if (!(squared > Radius * Radius)) {
        return;
    }
    const float length = FloatMath::Sqrt(squared);
    const Vec3f direction = diff / length;
    // The far side of the old sphere, seen from the point, and the point span the new diameter.
    const Vec3f farSide = Center - Radius * direction;
    // The centre must move before the radius is measured from it. Centre 0, radius 2 and a point
    // at 6 on one axis give a far side of -2, a new centre of 2 and a radius of 4, covering -2..6
    // and thus the old sphere.
    Center = (farSide + point) / 2.0f;
    Radius = Vec3f::Distance(point, Center);
}

BoundSphere BoundSphere::Merge(const BoundSphere& a, const BoundSphere& b) noexcept {
    BoundSphere result;
    MergeRef(a, b, result);
    return result;
}

void BoundSphere::MergeRef(const BoundSphere& a, const BoundSphere& b, BoundSphere& result) noexcept {
    Vec3f v = b.Center - a.Center;
    const float dist = FloatMath::Sqrt(v.LengthSquared());
    if (Wide(a.Radius) + b.Radius >= dist) {
        // If one sphere holds the other, the larger is the answer. With non-negative radii and
        // equal centres, dist is 0 and one of these two returns is taken, which keeps the division
        // by dist further down from meeting zero.
        if (Wide(a.Radius) - b.Radius >= dist) {
            result = a;
            return;
        }
        if (Wide(b.Radius) - a.Radius >= dist) {
            result = b;
            return;
        }
    }
    // Both values are reaches measured from b's centre along the line of centres: left away from
    // a, right towards and past a. With a at 0 of radius 1 and b at 10 of radius 2, left is
    // max(-9, 2) = 2 and right is max(11, 2) = 11.
    const float left = Maximum(a.Radius - dist, b.Radius);
    const float right = Maximum(a.Radius + dist, b.Radius);
    // Shifts the centre from b by half the difference of the reaches, as a fraction of v. In the
    // same example k = -9 / 20 = -0.45, so the centre lands at 5.5 with radius 6.5 and covers
    // -1..12.
    const float k = static_cast<float>((Wide(left) - right) / (2.0 * dist));
    v = v + k * v;
    const Vec3f centre = a.Center + v;
    result = BoundSphere(centre, static_cast<float>((Wide(left) + right) * 0.5));
}

BoundSphere BoundSphere::Transform(const Matrix4& matrix) const noexcept {
    BoundSphere result;
    TransformRef(matrix, result);
    return result;
}

void BoundSphere::TransformRef(const Matrix4& matrix, BoundSphere& result) const noexcept {
    const auto rowSquared = [](float a, float b, float c) {
        return static_cast<float>((Wide(a) * a + Wide(b) * b) + Wide(c) * c);
    };
    const float q1 = rowSquared(matrix.M11, matrix.M12, matrix.M13);
    const float q2 = rowSquared(matrix.M21, matrix.M22, matrix.M23);
    const float q3 = rowSquared(matrix.M31, matrix.M32, matrix.M33);
    // The longest of the three rows sets the scale, as a sphere has one radius for all directions.
    // Rows of length 2, 3 and 1 give squares 4, 9 and 1, so the radius is tripled. The translation
    // row takes no part.
    const float scale = FloatMath::Sqrt(Maximum(q1, Maximum(q2, q3)));
    const float radius = Radius * scale;
    Vec3f centre;
    Vec3f::TransformRef(Center, matrix, centre);
    // Written last, after Center and Radius have been read, so result may be this sphere.
    result = BoundSphere(centre, radius);
}

bool BoundSphere::IntersectsBox(const AxisAlignedBox& box) const noexcept {
    bool result = false;
    IntersectsBoxRef(box, result);
    return result;
}

void BoundSphere::IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept {
    box.IntersectsSphereRef(*this, result);
}

bool BoundSphere::IntersectsSphere(const BoundSphere& sphere) const noexcept {
    bool result = false;
    IntersectsSphereRef(sphere, result);
    return result;
}

void BoundSphere::IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept {
    float d2 = 0.0f;
    Vec3f::DistanceSquaredRef(sphere.Center, Center, d2);
    const double reach = Wide(sphere.Radius) + Radius;
    // Spheres that touch intersect: radii 2 and 3 with centres 5 apart give 25 >= 25. A NaN makes
    // this false, although ContainsSphereRef would not answer Disjoint for it.
    result = reach * reach >= d2;
}

PlaneSide BoundSphere::IntersectsPlane(const PlaneValue& plane) const noexcept {
    PlaneSide result{};
    IntersectsPlaneRef(plane, result);
    return result;
}

void BoundSphere::IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept {
    // This is compared with the radius, so it must be a true distance, which requires a normal of
    // unit length. With normal (0, 1, 0), D = -5 and radius 2, a centre at y = 8 gives 3 and
    // Front, y = 2 gives -3 and Back, and the tangent case y = 7 gives 2 and Intersecting.
    const float d = Vec3f::Dot(plane.Normal, Center) + plane.D;
    if (d > Radius) {
        result = PlaneSide::Front;
    } else if (Wide(d) < -Wide(Radius)) {
        result = PlaneSide::Back;
    } else {
        result = PlaneSide::Intersecting;
    }
}

std::optional<float> BoundSphere::IntersectsRay(const ProbeRay& ray) const noexcept {
    return ray.IntersectsSphere(*this);
}

void BoundSphere::IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept {
    ray.IntersectsSphereRef(*this, result);
}

bool BoundSphere::EqualsObject(const std::any& other) const noexcept {
    // An empty any or one holding another type gives null here, so the comparison answers false
    // without throwing.
    const auto* sphere = std::any_cast<BoundSphere>(&other);
    return sphere != nullptr && Equals(*sphere);
}

std::int32_t BoundSphere::GetHashCode() const noexcept {
    return HashAdd(Center.GetHashCode(), HashFloat(Radius));
}

std::string BoundSphere::ToString() const {
    return "{Center:" + Center.ToString() + " Radius:" + FloatText(Radius) + "}";
}

std::string BoundSphere::DebugText() const {
    return "Center( " + Center.DebugText() + " )  " + "Radius( " + FloatText(Radius) + " )";
}

}  // namespace fw
