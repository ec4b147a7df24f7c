#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/math/ArrayArg.h"
#include "framework/math/ContainmentKind.h"
#include "framework/math/FrustumHull.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneSide.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/Vec3f.h"

namespace fw {

struct AxisAlignedBox;
struct BoundSphere;
struct ProbeRay;

// The volume seen through a view-projection matrix (row-vector convention): six planes with unit
// normals pointing out of the volume, in the order near, far, left, right, top, bottom, and the eight
// corners where they meet. A point p is inside when N . p + D <= 0 for every plane.
//
// Planes and corners live in the frustum and are refilled in place when the matrix changes. A matrix
// whose planes have zero normals or no single meeting point gives non-finite planes and corners.
class ViewFrustum {
public:
    static constexpr std::int32_t PlaneCount = 6;
    static constexpr std::int32_t CornerCount = 8;

    explicit ViewFrustum(const Matrix4& matrix) noexcept;
    // A frustum has identity: compare with OperatorEqual, which compares the matrices.
    ViewFrustum(const ViewFrustum&) = delete;
    ViewFrustum& operator=(const ViewFrustum&) = delete;

    const Matrix4& Matrix() const noexcept { return matrix_; }
    void SetMatrix(const Matrix4& matrix) noexcept;

    PlaneValue Near() const noexcept { return planes_[0]; }
    PlaneValue Far() const noexcept { return planes_[1]; }
    PlaneValue Left() const noexcept { return planes_[2]; }
    PlaneValue Right() const noexcept { return planes_[3]; }
    PlaneValue Top() const noexcept { return planes_[4]; }
    PlaneValue Bottom() const noexcept { return planes_[5]; }

    // Corner order: near-left-top, near-right-top, near-right-bottom, near-left-bottom, then the same
    // four on the far plane.
    std::array<Vec3f, CornerCount> GetCorners() const noexcept { return corners_; }
    // A missing array raises ArgumentNullError, one shorter than eight ArgumentOutOfRangeError.
    void GetCornersInto(ArrayArg<Vec3f> corners) const;

    // Plane by plane: Disjoint at the first plane with the volume wholly in front of it, else
    // Intersects when a plane crosses it, else Contains. A volume outside near an edge or corner
    // of the frustum can be answered Intersects.
    ContainmentKind ContainsBox(const AxisAlignedBox& box) const noexcept;
    void ContainsBoxRef(const AxisAlignedBox& box, ContainmentKind& result) const noexcept;
    ContainmentKind ContainsSphere(const BoundSphere& sphere) const noexcept;
    void ContainsSphereRef(const BoundSphere& sphere, ContainmentKind& result) const noexcept;
    // Contains without any plane test when the matrices are equal.
    ContainmentKind ContainsFrustum(const ViewFrustum& other) const noexcept;
    // Contains or Disjoint, never Intersects; a point on a plane is inside.
    ContainmentKind ContainsPoint(const Vec3f& point) const noexcept;
    void ContainsPointRef(const Vec3f& point, ContainmentKind& result) const noexcept;

    bool IntersectsBox(const AxisAlignedBox& box) const noexcept;
    void IntersectsBoxRef(const AxisAlignedBox& box, bool& result) const noexcept;
    bool IntersectsSphere(const BoundSphere& sphere) const noexcept;
    void IntersectsSphereRef(const BoundSphere& sphere, bool& result) const noexcept;
    bool IntersectsFrustum(const ViewFrustum& other) const noexcept;
    // Front or Back only when all eight corners lie strictly on that side.
    PlaneSide IntersectsPlane(const PlaneValue& plane) const noexcept;
    void IntersectsPlaneRef(const PlaneValue& plane, PlaneSide& result) const noexcept;
    // 0 from a start inside; from outside the distance along the ray to where it enters the volume,
    // or no value when it passes by.
    std::optional<float> IntersectsRay(const ProbeRay& ray) const noexcept;
    void IntersectsRayRef(const ProbeRay& ray, std::optional<float>& result) const noexcept;

    // Both null: equal; one null: unequal; else the matrices compared exactly.
    static bool OperatorEqual(const ViewFrustum* a, const ViewFrustum* b) noexcept;
    static bool OperatorNotEqual(const ViewFrustum* a, const ViewFrustum* b) noexcept { return !OperatorEqual(a, b); }
    bool Equals(const ViewFrustum* other) const noexcept { return OperatorEqual(this, other); }
    // True only for a std::shared_ptr<ViewFrustum> (or ViewFrustum*) with an equal matrix.
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept { return matrix_.GetHashCode(); }
    std::string ToString() const;
    std::string DebugText() const;

private:
    friend struct AxisAlignedBox;
    friend struct BoundSphere;

    void BuildPlanes() noexcept;
    void BuildCorners() noexcept;
    static Vec3f PlanesIntersection(const PlaneValue& a, const PlaneValue& b, const PlaneValue& c) noexcept;
    static void NormalizePlane(PlaneValue& plane) noexcept;
    detail::FrustumHull Hull() const noexcept { return {corners_, planes_}; }

    Matrix4 matrix_;
    std::array<PlaneValue, PlaneCount> planes_{};
    std::array<Vec3f, CornerCount> corners_{};
};

}  // namespace fw
