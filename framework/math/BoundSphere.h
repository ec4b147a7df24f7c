#pragma once

#include <any>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <ranges>
#include <string>

#include "framework/base/Errors.h"
#include "framework/math/ArrayArg.h"
#include "framework/math/ContainmentKind.h"
#include "framework/math/PlaneSide.h"
#include "framework/math/Vec3f.h"

namespace fw {

struct AxisAlignedBox;
struct Matrix4;
struct PlaneValue;
struct ProbeRay;
class ViewFrustum;

// A bounding sphere: centre and radius. No invariant is enforced; a negative radius is kept.
//
// Static operations have a value form and a by-reference form (suffix Ref) whose output may be one
// of its inputs.
struct BoundSphere {
    Vec3f Center;
    float Radius = 0.0f;

    constexpr BoundSphere() noexcept = default;
    constexpr BoundSphere(const Vec3f& center, float radius) noexcept : Center(center), Radius(radius) {}

    // Corners on the surface count as inside.
    ContainmentKind ContainsBox(const AxisAlignedBox& box) const noexcept;
    void ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept;
    // Contains when all eight corners lie in the sphere, Disjoint when the sphere stays apart from
    // the frustum's volume, Intersects otherwise.
    ContainmentKind ContainsFrustum(const ViewFrustum& frustum) const noexcept;
    void ContainsFrustumRef(const ViewFrustum& frustum, ContainmentKind& result) const noexcept;
    // Contains only when the other sphere fits inside this one, so a smaller sphere never contains
    // a larger one; touching from outside is Intersects.
    ContainmentKind ContainsSphere(const BoundSphere& sphere) const noexcept;
    void ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept;
    // A point on the surface is Intersects.
    ContainmentKind ContainsPoint(const Vec3f& point) const noexcept;
    void ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept;

    static BoundSphere FromBox(const AxisAlignedBox& box) noexcept;
    static void FromBoxRef(const AxisAlignedBox& box, BoundSphere& result) noexcept;
    static BoundSphere FromFrustum(const ViewFrustum& frustum);
    // An enclosing sphere (not always the smallest) of the points, which are enumerated twice and
    // must be the same both times. An empty sequence raises ArgumentError.
    template <std::ranges::forward_range Points>
    static BoundSphere FromPoints(const Points& points);
    // The same over an array that may be missing: a missing one raises ArgumentNullError.
    static BoundSphere FromPoints(ArrayArg<const Vec3f> points);
    static BoundSphere Merge(const BoundSphere& a, const BoundSphere& b) noexcept;
    static void MergeRef(const BoundSphere& a, const BoundSphere& b, BoundSphere& result) noexcept;
    // The centre transformed as a position; the radius scaled by the longest of the first three rows.
    BoundSphere Transform(const Matrix4& matrix) const noexcept;
    void TransformRef(const Matrix4& matrix, BoundSphere& result) const noexcept;

    bool IntersectsBox(const AxisAlignedBox& box) const noexcept;
    void IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept;
    // Touching counts.
    bool IntersectsSphere(const BoundSphere& sphere) const noexcept;
    void IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept;
    PlaneSide IntersectsPlane(const PlaneValue& plane) const noexcept;
    void IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept;
    std::optional<float> IntersectsRay(const ProbeRay& ray) const noexcept;
    void IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept;

    bool Equals(const BoundSphere& other) const noexcept { return Center == other.Center && Radius == other.Radius; }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;
    constexpr void Deconstruct(Vec3f& center, float& radius) const noexcept {
        center = Center;
        radius = Radius;
    }

    friend bool operator==(const BoundSphere& a, const BoundSphere& b) noexcept { return a.Equals(b); }

private:
    struct PointsStart {
        Vec3f minX, maxX, minY, maxY, minZ, maxZ;
        void TakeIn(const Vec3f& point) noexcept;
        BoundSphere FirstGuess() const noexcept;
    };
    // Grows the sphere just enough to reach the point when it lies outside.
    void Enclose(const Vec3f& point) noexcept;
};

template <std::ranges::forward_range Points>
BoundSphere BoundSphere::FromPoints(const Points& points) {
    constexpr float F = std::numeric_limits<float>::max();
    PointsStart start{Vec3f(F), Vec3f(-F), Vec3f(F), Vec3f(-F), Vec3f(F), Vec3f(-F)};
    bool any = false;
    for (const Vec3f& point : points) {
        start.TakeIn(point);
        any = true;
    }
    if (!any) {
        throw ArgumentError("points holds no point");
    }
    BoundSphere sphere = start.FirstGuess();
    for (const Vec3f& point : points) {
        sphere.Enclose(point);
    }
    return sphere;
}

}  // namespace fw
