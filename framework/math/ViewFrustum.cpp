/*
 * Turns a view-projection matrix into six outward-facing planes and eight corners, and answers
 * containment and intersection queries from them. The matrix is the only source of state: planes
 * are built from it and corners from the planes, so the rebuild must run in that order after each
 * change. Box, sphere and frustum tests share one plane loop that asks the volume for its side of
 * each plane, and the yes-or-no tests are derived from the containment answer. Value-returning
 * queries mostly forward to their Ref forms, where the work is done.
 */
#include "framework/math/ViewFrustum.h"

#include <algorithm>

#include "framework/base/Errors.h"
#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/PlaneMath.h"
#include "framework/math/ProbeRay.h"

namespace fw {

namespace {

// -a - b in double, rounded once.
float NegatedSum(float a, float b) noexcept {
    return static_cast<float>(-static_cast<double>(a) - static_cast<double>(b));
}

// Step-3 containment shared by boxes, spheres and frustums: classify(plane) gives the volume's side.
template <class Classify>
ContainmentKind ContainmentByPlanes(const std::array<PlaneValue, ViewFrustum::PlaneCount>& planes,
                                    Classify&& classify) noexcept {
    // A crossing is remembered, not returned at once, because a later plane can still rule the
    // volume out: Intersecting at the near plane followed by Front at the right plane must give
    // Disjoint.
    bool crossing = false;
    for (const PlaneValue& plane : planes) {
        const PlaneSide side = classify(plane);
        if (side == PlaneSide::Front) {
            return ContainmentKind::Disjoint;
        }
        crossing = crossing || side == PlaneSide::Intersecting;
    }
    // Reaching this point means no plane had the volume in front, so without a crossing it lies
    // behind all six.
    return crossing ? ContainmentKind::Intersects : ContainmentKind::Contains;
}

}  // namespace

ViewFrustum::ViewFrustum(const Matrix4& matrix) noexcept : matrix_(matrix) {
    BuildPlanes();
    BuildCorners();
}

void ViewFrustum::SetMatrix(const Matrix4& matrix) noexcept {
    // The matrix must be stored first because BuildPlanes reads matrix_. Until BuildCorners
    // returns, the corners still belong to the old matrix, so no other thread may query the
    // frustum during this call.
    matrix_ = matrix;
    BuildPlanes();
    BuildCorners();
}

void ViewFrustum::BuildPlanes() noexcept {
    const Matrix4& m = matrix_;
    // For a row vector p, clip coordinates are dot products with the matrix columns, and the
    // inside satisfies 0 <= z <= w, -w <= x <= w and -w <= y <= w. Each limit is rewritten as N .
    // p + D <= 0, so near is minus column 3 and far is column 3 minus column 4. With the identity
    // matrix, near becomes (0, 0, -1, 0), which means z >= 0.
    planes_[0] = PlaneValue(-m.M13, -m.M23, -m.M33, -m.M43);
    planes_[1] = PlaneValue(m.M13 - m.M14, m.M23 - m.M24, m.M33 - m.M34, m.M43 - m.M44);
    // From -w <= x: minus the sum of columns 4 and 1. The identity gives (-1, 0, 0, -1), that is x
    // >= -1.
    planes_[2] = PlaneValue(NegatedSum(m.M14, m.M11), NegatedSum(m.M24, m.M21), NegatedSum(m.M34, m.M31),
                            NegatedSum(m.M44, m.M41));
    planes_[3] = PlaneValue(m.M11 - m.M14, m.M21 - m.M24, m.M31 - m.M34, m.M41 - m.M44);
    planes_[4] = PlaneValue(m.M12 - m.M14, m.M22 - m.M24, m.M32 - m.M34, m.M42 - m.M44);
    planes_[5] = PlaneValue(NegatedSum(m.M14, m.M12), NegatedSum(m.M24, m.M22), NegatedSum(m.M34, m.M32),
                            NegatedSum(m.M44, m.M42));
    // With unit normals, N . p + D is a real distance from the plane and not just a sign.
    for (PlaneValue& plane : planes_) {
        NormalizePlane(plane);
    }
}

void ViewFrustum::NormalizePlane(PlaneValue& plane) noexcept {
    // D has to shrink with the normal or the plane would move: normal (0, 0, 2) with D = -4
    // becomes (0, 0, 1) with D = -2, still the plane z = 2. The factor is taken before the normal
    // is overwritten in place.
    const float factor = 1.0f / plane.Normal.Length();
    Vec3f::MultiplyScalarRef(plane.Normal, factor, plane.Normal);
    plane.D = plane.D * factor;
}

void ViewFrustum::BuildCorners() noexcept {
    const PlaneValue& nearPlane = planes_[0];
    const PlaneValue& farPlane = planes_[1];
    const PlaneValue& left = planes_[2];
    const PlaneValue& right = planes_[3];
    const PlaneValue& top = planes_[4];
    const PlaneValue& bottom = planes_[5];
    // Corner i + 4 uses the same two side planes as corner i, with far in place of near. Callers
    // rely on this order through GetCorners.
    corners_[0] = PlanesIntersection(nearPlane, left, top);
    corners_[1] = PlanesIntersection(nearPlane, right, top);
    corners_[2] = PlanesIntersection(nearPlane, right, bottom);
    corners_[3] = PlanesIntersection(nearPlane, left, bottom);
    corners_[4] = PlanesIntersection(farPlane, left, top);
    corners_[5] = PlanesIntersection(farPlane, right, top);
    corners_[6] = PlanesIntersection(farPlane, right, bottom);
    corners_[7] = PlanesIntersection(farPlane, left, bottom);
}

// Solves the three plane equations by Cramer's rule: the point is the sum of each D times the
// cross product of the other two normals, divided by -(a . (b x c)). For the identity's near, left
// and top planes the sum is (1, -1, 0) and q is -1, giving the corner (-1, 1, 0).
Vec3f ViewFrustum::PlanesIntersection(const PlaneValue& a, const PlaneValue& b, const PlaneValue& c) noexcept {
    const Vec3f u = Vec3f::Cross(b.Normal, c.Normal);
    // Zero when the three normals are linearly dependent, for example with two parallel planes;
    // the division then yields non-finite components and raises nothing.
    const float q = -Vec3f::Dot(a.Normal, u);
    const Vec3f ta = u * a.D;
    const Vec3f tb = Vec3f::Cross(c.Normal, a.Normal) * b.D;
    const Vec3f tc = Vec3f::Cross(a.Normal, b.Normal) * c.D;
    const auto component = [q](float x, float y, float z) {
        // Sum and quotient are kept in double, so the component is narrowed to float only once.
        return static_cast<float>(((static_cast<double>(x) + y) + z) / q);
    };
    return Vec3f(component(ta.X, tb.X, tc.X), component(ta.Y, tb.Y, tc.Y), component(ta.Z, tb.Z, tc.Z));
}

void ViewFrustum::GetCornersInto(ArrayArg<Vec3f> corners) const {
    if (!corners) {
        throw ArgumentNullError("corners is missing");
    }
    // Both checks come before the copy, so a failed call writes nothing. A longer array is
    // accepted and keeps its elements from index 8 on.
    if (corners->size() < static_cast<std::size_t>(CornerCount)) {
        throw ArgumentOutOfRangeError("corners must hold at least 8 elements");
    }
    std::copy(corners_.begin(), corners_.end(), corners->begin());
}

ContainmentKind ViewFrustum::ContainsBox(const AxisAlignedBox& box) const noexcept {
    ContainmentKind result{};
    ContainsBoxRef(box, result);
    return result;
}

void ViewFrustum::ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept {
    result = ContainmentByPlanes(planes_, [&box](const PlaneValue& plane) {
        PlaneSide side{};
        box.IntersectsPlaneRef(plane, side);
        return side;
    });
}

ContainmentKind ViewFrustum::ContainsSphere(const BoundSphere& sphere) const noexcept {
    ContainmentKind result{};
    ContainsSphereRef(sphere, result);
    return result;
}

void ViewFrustum::ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept {
    result = ContainmentByPlanes(planes_, [&sphere](const PlaneValue& plane) {
        PlaneSide side{};
        sphere.IntersectsPlaneRef(plane, side);
        return side;
    });
}

ContainmentKind ViewFrustum::ContainsFrustum(const ViewFrustum& other) const noexcept {
    // Needed for more than speed: a frustum's corners lie on its own planes, so the plane tests
    // would tend to answer Intersects for an equal one.
    if (OperatorEqual(this, &other)) {
        return ContainmentKind::Contains;
    }
    return ContainmentByPlanes(planes_, [&other](const PlaneValue& plane) {
        PlaneSide side{};
        // The roles swap here: the other frustum's corners are tested against this frustum's
        // planes.
        other.IntersectsPlaneRef(plane, side);
        return side;
    });
}

ContainmentKind ViewFrustum::ContainsPoint(const Vec3f& point) const noexcept {
    ContainmentKind result{};
    ContainsPointRef(point, result);
    return result;
}

void ViewFrustum::ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept {
    for (const PlaneValue& plane : planes_) {
        if (PlaneMath::ClassifyPoint(point, plane) > 0.0f) {
            result = ContainmentKind::Disjoint;
            return;
        }
    }
    result = ContainmentKind::Contains;
}

bool ViewFrustum::IntersectsBox(const AxisAlignedBox& box) const noexcept {
    bool result = false;
    IntersectsBoxRef(box, result);
    return result;
}

void ViewFrustum::IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept {
    ContainmentKind kind{};
    ContainsBoxRef(box, kind);
    // Contains counts as an intersection too, so a box wholly inside gives true.
    result = kind != ContainmentKind::Disjoint;
}

bool ViewFrustum::IntersectsSphere(const BoundSphere& sphere) const noexcept {
    bool result = false;
    IntersectsSphereRef(sphere, result);
    return result;
}

void ViewFrustum::IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept {
    ContainmentKind kind{};
    ContainsSphereRef(sphere, kind);
    result = kind != ContainmentKind::Disjoint;
}

bool ViewFrustum::IntersectsFrustum(const ViewFrustum& other) const noexcept {
    return ContainsFrustum(other) != ContainmentKind::Disjoint;
}

PlaneSide ViewFrustum::IntersectsPlane(const PlaneValue& plane) const noexcept {
    PlaneSide result{};
    IntersectsPlaneRef(plane, result);
    return result;
}

void ViewFrustum::IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept {
    const auto classify = [&plane](const Vec3f& corner) {
        float d = 0.0f;
        plane.DotCoordinateRef(corner, d);
        if (d > 0.0f) {
            return PlaneSide::Front;
        }
        return d < 0.0f ? PlaneSide::Back : PlaneSide::Intersecting;
    };
    // A plane cannot cut a convex volume without separating or touching its corners, so the
    // corners decide. Once side is Intersecting it stays so: Back, Front, Front becomes
    // Intersecting at the second corner and is set to it again at the third.
    PlaneSide side = classify(corners_[0]);
    for (std::size_t i = 1; i < corners_.size(); ++i) {
        if (classify(corners_[i]) != side) {
            side = PlaneSide::Intersecting;
        }
    }
    result = side;
}

std::optional<float> ViewFrustum::IntersectsRay(const ProbeRay& ray) const noexcept {
    std::optional<float> result;
    IntersectsRayRef(ray, result);
    return result;
}

void ViewFrustum::IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept {
    ContainmentKind start{};
    ContainsPointRef(ray.Position, start);
    if (start == ContainmentKind::Contains) {
        result = 0.0f;
        return;
    }
    const double entry = Hull().EntryAlongRay(ray.Position, ray.Direction);
    // A negative entry, or a NaN, fails the comparison and gives no value. The test is made on the
    // double, before narrowing.
    result = entry >= 0.0 ? std::optional<float>(static_cast<float>(entry)) : std::nullopt;
}

bool ViewFrustum::OperatorEqual(const ViewFrustum* a, const ViewFrustum* b) noexcept {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // Planes and corners follow from the matrix alone, so comparing them as well would add
    // nothing.
    return a->matrix_ == b->matrix_;
}

bool ViewFrustum::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so an
    // empty any or another type falls through to false. The held type must match exactly; a
    // shared_ptr to const is not recognised.
    if (const auto* shared = std::any_cast<std::shared_ptr<ViewFrustum>>(&other)) {
        return *shared != nullptr && OperatorEqual(this, shared->get());
    }
    if (const auto* plain = std::any_cast<ViewFrustum*>(&other)) {
        return *plain != nullptr && OperatorEqual(this, *plain);
    }
    return false;
}

std::string ViewFrustum::ToString() const {
    // The labels follow the order of planes_. The first one carries the opening brace that the
    // return line closes.
    static constexpr const char* Labels[PlaneCount] = {"{Near:", "Far:", "Left:", "Right:", "Top:", "Bottom:"};
    std::string text;
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        if (i > 0) {
            text += " ";
        }
        text += Labels[i];
        text += planes_[i].ToString();
    }
    return text + "}";
}

std::string ViewFrustum::DebugText() const {
    // Each label after the first closes the parenthesis of the plane before it, and the return
    // line closes the last.
    static constexpr const char* Labels[PlaneCount] = {"Near( ",        " )  Far( ",   " )  Left( ",
                                                       " )  Right( ", " )  Top( ", " )  Bottom( "};
    std::string text;
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        text += Labels[i];
        text += planes_[i].DebugText();
    }
    return text + " )";
}

}  // namespace fw
