#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/ArrayArg.h"
#include "framework/math/ContainmentKind.h"
#include "framework/math/PlaneSide.h"
#include "framework/math/Vec3f.h"

namespace fw {

struct BoundSphere;
struct PlaneValue;
struct ProbeRay;
class ViewFrustum;

// An axis-aligned bounding box given by its smallest and largest corner. Nothing enforces
// Min <= Max: every operation applies its formulas to the stored values.
//
// Static operations have a value form and a by-reference form (suffix Ref) whose output may be one
// of its inputs.
struct AxisAlignedBox {
    Vec3f Min;
    Vec3f Max;

    // Seeds of the point-set constructions: the largest finite float and its negation, so that the
    // first point replaces both.
    static constexpr Vec3f StartMin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::max()};
    static constexpr Vec3f StartMax{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::max()};
    static constexpr std::int32_t CornerCount = 8;

    constexpr AxisAlignedBox() noexcept = default;
    constexpr AxisAlignedBox(const Vec3f& min, const Vec3f& max) noexcept : Min(min), Max(max) {}

    // Boxes that only touch intersect; equal faces count as inside.
    ContainmentKind ContainsBox(const AxisAlignedBox& box) const noexcept;
    void ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept;
    // Contains when all eight corners lie in the box, Disjoint when a separating axis exists (the
    // faces of either volume or the cross products of their edges), Intersects otherwise.
    ContainmentKind ContainsFrustum(const ViewFrustum& frustum) const noexcept;
    ContainmentKind ContainsSphere(const BoundSphere& sphere) const noexcept;
    void ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept;
    // Contains or Disjoint, never Intersects; a point on a face is inside.
    ContainmentKind ContainsPoint(const Vec3f& point) const noexcept;
    void ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept;

    // The smallest box around points[start .. end - 1]; an end of -1 means the element count. A
    // missing or empty array raises ArgumentError; a range reaching outside the array raises
    // IndexOutOfRangeError. An empty range gives (StartMin, StartMax).
    static AxisAlignedBox FromPointArray(ArrayArg<const Vec3f> points, std::int32_t start = 0,
                                         std::int32_t end = -1);
    // The same over a list; an empty list raises ArgumentError.
    static AxisAlignedBox FromPointList(const std::vector<Vec3f>& points, std::int32_t start = 0,
                                        std::int32_t end = -1);
    // The smallest box around every point of the sequence, enumerated once; an empty sequence raises
    // ArgumentError.
    template <std::ranges::input_range Points>
    static AxisAlignedBox FromPoints(Points&& points);
    // The same over an array that may be missing: a missing one raises ArgumentNullError.
    static AxisAlignedBox FromPoints(ArrayArg<const Vec3f> points);
    static AxisAlignedBox FromSphere(const BoundSphere& sphere) noexcept;
    static void FromSphereRef(const BoundSphere& sphere, AxisAlignedBox& result) noexcept;
    // A NaN component in either box gives a NaN component.
    static AxisAlignedBox Merge(const AxisAlignedBox& a, const AxisAlignedBox& b) noexcept;
    static void MergeRef(const AxisAlignedBox& a, const AxisAlignedBox& b, AxisAlignedBox& result) noexcept;

    // Corner order: the Max.Z face, then the Min.Z face, each from (Min.X, Max.Y) clockwise seen from +Z.
    std::array<Vec3f, CornerCount> GetCorners() const noexcept;
    // A missing array raises ArgumentNullError, one shorter than eight ArgumentOutOfRangeError.
    void GetCornersInto(ArrayArg<Vec3f> corners) const;

    bool IntersectsBox(const AxisAlignedBox& box) const noexcept;
    void IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept;
    bool IntersectsFrustum(const ViewFrustum& frustum) const noexcept;
    bool IntersectsSphere(const BoundSphere& sphere) const noexcept;
    void IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept;
    PlaneSide IntersectsPlane(const PlaneValue& plane) const noexcept;
    void IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept;
    std::optional<float> IntersectsRay(const ProbeRay& ray) const noexcept;
    void IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept;

    bool Equals(const AxisAlignedBox& other) const noexcept { return Min == other.Min && Max == other.Max; }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;
    constexpr void Deconstruct(Vec3f& min, Vec3f& max) const noexcept {
        min = Min;
        max = Max;
    }

    friend bool operator==(const AxisAlignedBox& a, const AxisAlignedBox& b) noexcept { return a.Equals(b); }

private:
    // Grows the box to take in the point, per axis keeping a bound that already lies beyond it.
    void TakeIn(const Vec3f& point) noexcept;
};

template <std::ranges::input_range Points>
AxisAlignedBox AxisAlignedBox::FromPoints(Points&& points) {
    AxisAlignedBox box(StartMin, StartMax);
    bool any = false;
    for (const Vec3f& point : points) {
        box.TakeIn(point);
        any = true;
    }
    if (!any) {
        throw ArgumentError("points holds no point");
    }
    return box;
}

}  // namespace fw
