/*
 * Classifies other volumes, points, planes and rays against a box held as two corners, and builds
 * boxes from points, spheres or other boxes. Apart from the ray pair, a value form hands a local
 * result to its Ref twin, which holds the arithmetic, so a change to a formula belongs in the Ref
 * form. Frustum and ray queries lean on the other type's code, while the point-set builders start
 * from an inverted seed box that TakeIn fits to the data. Comparisons with NaN are false, so the
 * way a test is phrased decides its answer for such input.
 */
#include "framework/math/AxisAlignedBox.h"

#include <cmath>

#include "framework/math/BoundSphere.h"
#include "framework/math/FloatHash.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/ViewFrustum.h"
#include "framework/math/Precision.h"

namespace fw {

using precision::Wide;

namespace {

// a when a < b, a when a is NaN, else b: a NaN in either operand survives.
float MergeMin(float a, float b) noexcept {
    // When only b is NaN, both conditions fail and b is returned, which is how the NaN gets
    // through; std::min would not guarantee that.
    return (a < b || std::isnan(a)) ? a : b;
}

float MergeMax(float a, float b) noexcept {
    return (a > b || std::isnan(a)) ? a : b;
}

}  // namespace

ContainmentKind AxisAlignedBox::ContainsBox(const AxisAlignedBox& box) const noexcept {
    ContainmentKind result{};
    ContainsBoxRef(box, result);
    return result;
}

void AxisAlignedBox::ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept {
    // One axis with a gap is enough to separate two boxes. The comparisons are strict, so x ranges
    // 0..1 and 1..2 are not separated by that axis.
    if (box.Max.X < Min.X || box.Min.X > Max.X || box.Max.Y < Min.Y || box.Min.Y > Max.Y || box.Max.Z < Min.Z ||
        box.Min.Z > Max.Z) {
        result = ContainmentKind::Disjoint;
        return;
    }
    // A NaN bound in the other box makes this false, so if no axis separated the two, the answer
    // is Intersects rather than Contains.
    const bool inside = box.Min.X >= Min.X && box.Max.X <= Max.X && box.Min.Y >= Min.Y && box.Max.Y <= Max.Y &&
                        box.Min.Z >= Min.Z && box.Max.Z <= Max.Z;
    result = inside ? ContainmentKind::Contains : ContainmentKind::Intersects;
}

ContainmentKind AxisAlignedBox::ContainsFrustum(const ViewFrustum& frustum) const noexcept {
    const std::array<Vec3f, ViewFrustum::CornerCount> corners = frustum.GetCorners();
    bool allInside = true;
    for (const Vec3f& corner : corners) {
        ContainmentKind kind{};
        ContainsPointRef(corner, kind);
        allInside = allInside && kind != ContainmentKind::Disjoint;
    }
    // A box is convex, so once every corner of the frustum is inside, everything between the
    // corners is too. The reverse does not hold: with no corner inside, the volumes may still
    // cross, which is why the separation test follows.
    if (allInside) {
        return ContainmentKind::Contains;
    }
    return frustum.Hull().IsSeparatedFromBox(Min, Max) ? ContainmentKind::Disjoint : ContainmentKind::Intersects;
}

ContainmentKind AxisAlignedBox::ContainsSphere(const BoundSphere& sphere) const noexcept {
    ContainmentKind result{};
    ContainsSphereRef(sphere, result);
    return result;
}

void AxisAlignedBox::ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept {
    const double cx = sphere.Center.X;
    const double cy = sphere.Center.Y;
    const double cz = sphere.Center.Z;
    const double r = sphere.Radius;
    // The sphere fits when its centre is at least a radius away from each of the six faces. For a
    // 0..10 range, centre 3 and radius 2 leave 3 and 7, both enough.
    if (cx - Min.X >= r && cy - Min.Y >= r && cz - Min.Z >= r && Max.X - cx >= r && Max.Y - cy >= r &&
        Max.Z - cz >= r) {
        result = ContainmentKind::Contains;
        return;
    }
    double squared = 0.0;
    const double centre[3] = {cx, cy, cz};
    const double lows[3] = {Min.X, Min.Y, Min.Z};
    const double highs[3] = {Max.X, Max.Y, Max.Z};
    for (int axis = 0; axis < 3; ++axis) {
        const double below = centre[axis] - lows[axis];
        if (below < 0.0) {
            // The gap on a single axis is a lower bound for the whole distance, so one that
            // exceeds the radius settles the matter without the remaining axes.
            if (below < -r) {
                result = ContainmentKind::Disjoint;
                return;
            }
            squared += below * below;
            continue;
        }
        const double above = centre[axis] - highs[axis];
        if (above > 0.0) {
            if (above > r) {
                result = ContainmentKind::Disjoint;
                return;
            }
            squared += above * above;
        }
    }
    // Diagonal gaps need the sum: gaps of 3 and 4 with radius 4.5 pass both per-axis tests, yet 25
    // > 20.25 makes the sphere Disjoint. With radius 5 the sphere touches the box, and equality
    // counts as Intersects.
    result = squared > r * r ? ContainmentKind::Disjoint : ContainmentKind::Intersects;
}

ContainmentKind AxisAlignedBox::ContainsPoint(const Vec3f& point) const noexcept {
    ContainmentKind result{};
    ContainsPointRef(point, result);
    return result;
}

void AxisAlignedBox::ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept {
    // Written as a conjunction of inclusive tests, so a NaN coordinate fails and the point is
    // reported Disjoint.
    const bool inside = Min.X <= point.X && point.X <= Max.X && Min.Y <= point.Y && point.Y <= Max.Y &&
                        Min.Z <= point.Z && point.Z <= Max.Z;
    result = inside ? ContainmentKind::Contains : ContainmentKind::Disjoint;
}

AxisAlignedBox AxisAlignedBox::FromPointArray(ArrayArg<const Vec3f> points, std::int32_t start, std::int32_t end) {
    if (!points || points->empty()) {
        throw ArgumentError("points is missing or empty");
    }
    const std::int64_t size = static_cast<std::int64_t>(points->size());
    const std::int64_t first = start;
    // Only the exact value -1 stands for the element count; another negative end is taken
    // literally and makes the range empty when start is not below it.
    const std::int64_t last = end == -1 ? size : end;
    AxisAlignedBox box(StartMin, StartMax);
    // This return comes before the bounds check, so an empty or reversed range does not throw even
    // if it lies outside the array: start 7 with end -1 over 5 points gives last = 5 and returns
    // the seed box. That box has Min above Max, so callers must not treat it as a real extent.
    if (last <= first) {
        return box;
    }
    // The whole range is checked before any element is read.
    if (first < 0 || last > size) {
        throw IndexOutOfRangeError("point range " + std::to_string(first) + ".." + std::to_string(last) +
                                   " reaches outside the " + std::to_string(size) + " points");
    }
    for (std::int64_t i = first; i < last; ++i) {
        box.TakeIn((*points)[static_cast<std::size_t>(i)]);
    }
    return box;
}

AxisAlignedBox AxisAlignedBox::FromPointList(const std::vector<Vec3f>& points, std::int32_t start, std::int32_t end) {
    return FromPointArray(std::span<const Vec3f>(points), start, end);
}

AxisAlignedBox AxisAlignedBox::FromPoints(ArrayArg<const Vec3f> points) {
    if (!points) {
        throw ArgumentNullError("points is missing");
    }
    // The dereferenced span is an exact match for the range template, so this call goes there and
    // not back into this overload. An empty span is rejected there with ArgumentError.
    return FromPoints(*points);
}

AxisAlignedBox AxisAlignedBox::FromSphere(const BoundSphere& sphere) noexcept {
    AxisAlignedBox result;
    FromSphereRef(sphere, result);
    return result;
}

void AxisAlignedBox::FromSphereRef(const BoundSphere& sphere, AxisAlignedBox& result) noexcept {
    // Centre (1, 2, 3) with radius 2 gives Min (-1, 0, 1) and Max (3, 4, 5).
    const Vec3f extent(sphere.Radius);
    result = AxisAlignedBox(sphere.Center - extent, sphere.Center + extent);
}

AxisAlignedBox AxisAlignedBox::Merge(const AxisAlignedBox& a, const AxisAlignedBox& b) noexcept {
    AxisAlignedBox result;
    MergeRef(a, b, result);
    return result;
}

void AxisAlignedBox::MergeRef(const AxisAlignedBox& a, const AxisAlignedBox& b, AxisAlignedBox& result) noexcept {
    // The merged box is complete before it is assigned, so result may be a or b. Writing the
    // bounds one by one would feed changed values into later ones.
    result = AxisAlignedBox(
        Vec3f(MergeMin(a.Min.X, b.Min.X), MergeMin(a.Min.Y, b.Min.Y), MergeMin(a.Min.Z, b.Min.Z)),
        Vec3f(MergeMax(a.Max.X, b.Max.X), MergeMax(a.Max.Y, b.Max.Y), MergeMax(a.Max.Z, b.Max.Z)));
}

std::array<Vec3f, AxisAlignedBox::CornerCount> AxisAlignedBox::GetCorners() const noexcept {
    return {Vec3f(Min.X, Max.Y, Max.Z), Vec3f(Max.X, Max.Y, Max.Z), Vec3f(Max.X, Min.Y, Max.Z),
            Vec3f(Min.X, Min.Y, Max.Z), Vec3f(Min.X, Max.Y, Min.Z), Vec3f(Max.X, Max.Y, Min.Z),
            Vec3f(Max.X, Min.Y, Min.Z), Vec3f(Min.X, Min.Y, Min.Z)};
}

void AxisAlignedBox::GetCornersInto(ArrayArg<Vec3f> corners) const {
    if (!corners) {
        throw ArgumentNullError("corners is missing");
    }
    // Checked before copying, so a short array is left untouched. In a longer one only the first
    // eight elements are written.
    if (corners->size() < static_cast<std::size_t>(CornerCount)) {
        throw ArgumentOutOfRangeError("corners must hold at least 8 elements");
    }
    const std::array<Vec3f, CornerCount> all = GetCorners();
    std::copy(all.begin(), all.end(), corners->begin());
}

bool AxisAlignedBox::IntersectsBox(const AxisAlignedBox& box) const noexcept {
    bool result = false;
    IntersectsBoxRef(box, result);
    return result;
}

void AxisAlignedBox::IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept {
    // The negation of the separation test in ContainsBoxRef, so the result is true exactly when
    // that method does not answer Disjoint, NaN bounds included. Keep the two in step.
    result = !(Max.X < box.Min.X || Min.X > box.Max.X || Max.Y < box.Min.Y || Min.Y > box.Max.Y ||
               Max.Z < box.Min.Z || Min.Z > box.Max.Z);
}

bool AxisAlignedBox::IntersectsFrustum(const ViewFrustum& frustum) const noexcept {
    ContainmentKind kind{};
    frustum.ContainsBoxRef(*this, kind);
    return kind != ContainmentKind::Disjoint;
}

bool AxisAlignedBox::IntersectsSphere(const BoundSphere& sphere) const noexcept {
    bool result = false;
    IntersectsSphereRef(sphere, result);
    return result;
}

void AxisAlignedBox::IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept {
    const float centre[3] = {sphere.Center.X, sphere.Center.Y, sphere.Center.Z};
    const float lows[3] = {Min.X, Min.Y, Min.Z};
    const float highs[3] = {Max.X, Max.Y, Max.Z};
    // The running sum is a float, rounded after every addition.
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // The centre is clamped to the box axis by axis: inside the range the axis adds nothing,
        // outside it adds the squared gap to the nearer face. For a 0..1 range, centre 3 adds 4.
        if (centre[axis] < lows[axis]) {
            const double gap = Wide(lows[axis]) - centre[axis];
            squared = static_cast<float>(Wide(squared) + gap * gap);
        } else if (centre[axis] > highs[axis]) {
            const double gap = Wide(centre[axis]) - highs[axis];
            squared = static_cast<float>(Wide(squared) + gap * gap);
        }
    }
    // Touching counts as intersecting. Because the sum was rounded to float, a borderline sphere
    // can be judged differently here than in ContainsSphereRef, which keeps its sum in double.
    result = Wide(squared) <= Wide(sphere.Radius) * sphere.Radius;
}

PlaneSide AxisAlignedBox::IntersectsPlane(const PlaneValue& plane) const noexcept {
    PlaneSide result{};
    IntersectsPlaneRef(plane, result);
    return result;
}

void AxisAlignedBox::IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept {
    const Vec3f& n = plane.Normal;
    // The corner nearest to the plane's back side and the one nearest to its front side.
    const Vec3f nearCorner(n.X >= 0.0f ? Min.X : Max.X, n.Y >= 0.0f ? Min.Y : Max.Y, n.Z >= 0.0f ? Min.Z : Max.Z);
    const Vec3f farCorner(n.X >= 0.0f ? Max.X : Min.X, n.Y >= 0.0f ? Max.Y : Min.Y, n.Z >= 0.0f ? Max.Z : Min.Z);
    // Only the sign of this value is used, so the normal need not have unit length.
    const auto distance = [&n, &plane](const Vec3f& p) {
        return ((Wide(n.X) * p.X + Wide(n.Y) * p.Y) + Wide(n.Z) * p.Z) + plane.D;
    };
    // The near corner has the smallest signed value of the box, so if it is positive the whole box
    // is in front. With normal (0, 1, 0) and D = -5, a y range of 6..8 gives 1 and Front, 0..2
    // gives a far value of -3 and Back, and 4..6 gives -1 and 1, hence Intersecting. A corner
    // exactly on the plane also means Intersecting.
    if (distance(nearCorner) > 0.0) {
        result = PlaneSide::Front;
    } else if (distance(farCorner) < 0.0) {
        result = PlaneSide::Back;
    } else {
        result = PlaneSide::Intersecting;
    }
}

std::optional<float> AxisAlignedBox::IntersectsRay(const ProbeRay& ray) const noexcept {
    return ray.IntersectsBox(*this);
}

void AxisAlignedBox::IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept {
    ray.IntersectsBoxRef(*this, result);
}

bool AxisAlignedBox::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for an empty any or another stored type instead of
    // throwing, which this noexcept method relies on.
    const auto* box = std::any_cast<AxisAlignedBox>(&other);
    return box != nullptr && Equals(*box);
}

std::int32_t AxisAlignedBox::GetHashCode() const noexcept {
    return HashAdd(Min.GetHashCode(), Max.GetHashCode());
}

std::string AxisAlignedBox::ToString() const {
    return "{Min:" + Min.ToString() + " Max:" + Max.ToString() + "}";
}

std::string AxisAlignedBox::DebugText() const {
    return "Min( " + Min.DebugText() + " )  " + "Max( " + Max.DebugText() + " )";
}

void AxisAlignedBox::TakeIn(const Vec3f& point) noexcept {
    // Both bounds are tested independently because one point can move both, as the first one does.
    // From the seeds, x = 3 sets Min and Max to 3; a following x = 7 leaves Min and raises Max to
    // 7.
    Min.X = Min.X < point.X ? Min.X : point.X;
    Min.Y = Min.Y < point.Y ? Min.Y : point.Y;
    Min.Z = Min.Z < point.Z ? Min.Z : point.Z;
    Max.X = Max.X > point.X ? Max.X : point.X;
    Max.Y = Max.Y > point.Y ? Max.Y : point.Y;
    Max.Z = Max.Z > point.Z ? Max.Z : point.Z;
}

}  // namespace fw
