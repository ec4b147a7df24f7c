#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/math/PlaneSide.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

struct AxisAlignedBox;
struct BoundSphere;
struct Matrix4;
struct QuaternionValue;
class ViewFrustum;

// An infinite plane: the points p with Normal . p + D = 0. The normal need not have unit length;
// only the three-point constructor and the normalising operations make it so.
//
// Static operations have a value form and a by-reference form (suffix Ref) whose output may be one
// of its inputs. Sums of products run in double from the widened floats and are rounded once.
struct PlaneValue {
    float D = 0.0f;
    Vec3f Normal;

    constexpr PlaneValue() noexcept = default;
    constexpr PlaneValue(float a, float b, float c, float d) noexcept : D(d), Normal(a, b, c) {}
    constexpr explicit PlaneValue(const Vec4f& value) noexcept : D(value.W), Normal(value.X, value.Y, value.Z) {}
    constexpr PlaneValue(const Vec3f& normal, float d) noexcept : D(d), Normal(normal) {}
    // Through three points, the normal the normalised cross product of (b - a) and (c - a): counter-
    // clockwise points seen from the front.
    PlaneValue(const Vec3f& a, const Vec3f& b, const Vec3f& c) noexcept;
    // Through a point with the given normal, which is kept as it is (not normalised).
    PlaneValue(const Vec3f& point, const Vec3f& normal) noexcept;

    constexpr void Deconstruct(Vec3f& normal, float& d) const noexcept {
        normal = Normal;
        d = D;
    }
    // The plain record is (normal x, y, z, d): the normal first, unlike the fields.
    constexpr FloatQuad ToPlainPlane() const noexcept { return {Normal.X, Normal.Y, Normal.Z, D}; }
    static constexpr PlaneValue OperatorFromPlainPlane(const FloatQuad& plain) noexcept {
        return PlaneValue(Vec3f::OperatorFromFloatTriple({plain[0], plain[1], plain[2]}), plain[3]);
    }

    // Normal . (x, y, z) + D * w.
    float Dot(Vec4f value) const noexcept;
    void DotRef(const Vec4f& value, float& result) const noexcept;
    // Normal . p + D: the signed distance of p when the normal has unit length.
    float DotCoordinate(Vec3f point) const noexcept;
    void DotCoordinateRef(const Vec3f& point, float& result) const noexcept;
    float DotNormal(Vec3f vector) const noexcept;
    void DotNormalRef(const Vec3f& vector, float& result) const noexcept;

    // Scales the normal and D by the reciprocal of the normal's length; a zero normal gives NaN and
    // infinite values.
    void Normalize() noexcept;
    static PlaneValue Normalized(PlaneValue plane) noexcept;
    static void NormalizeRef(const PlaneValue& plane, PlaneValue& result) noexcept;
    // By the inverse transpose of the matrix; a singular matrix gives a non-finite plane.
    static PlaneValue Transform(PlaneValue plane, const Matrix4& matrix) noexcept;
    static void TransformRef(const PlaneValue& plane, const Matrix4& matrix, PlaneValue& result) noexcept;
    // Rotates the normal; D stays.
    static PlaneValue TransformByQuaternion(PlaneValue plane, const QuaternionValue& rotation) noexcept;
    static void TransformByQuaternionRef(const PlaneValue& plane, const QuaternionValue& rotation,
                                         PlaneValue& result) noexcept;

    // Classification; touching the plane counts as Intersecting.
    PlaneSide IntersectsBox(const AxisAlignedBox& box) const noexcept;
    void IntersectsBoxRef(const AxisAlignedBox& box, PlaneSide& result) const noexcept;
    PlaneSide IntersectsFrustum(const ViewFrustum& frustum) const noexcept;
    PlaneSide IntersectsSphere(const BoundSphere& sphere) const noexcept;
    void IntersectsSphereRef(const BoundSphere& sphere, PlaneSide& result) const noexcept;
    // A point on the plane, or a NaN distance, is Intersecting.
    PlaneSide IntersectsPoint(const Vec3f& point) const noexcept;

    // Exact comparison: NaN differs from itself, 0 equals -0.
    bool Equals(const PlaneValue& other) const noexcept { return Normal == other.Normal && D == other.D; }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;

    friend bool operator==(const PlaneValue& a, const PlaneValue& b) noexcept { return a.Equals(b); }
};

}  // namespace fw
