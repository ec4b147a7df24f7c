/*
 * Builds planes from points or normals, evaluates their equation, transforms them and tells on
 * which side something lies. Value forms such as Transform pass their own copy of the plane as
 * both input and output of the Ref form, which therefore reads what it needs before writing over
 * it. Point tests are worked out here, while box, sphere and frustum tests are handed to those
 * types with this plane as the argument.
 */
#include "framework/math/PlaneValue.h"

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/FloatHash.h"
#include "framework/math/FloatText.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/ViewFrustum.h"
#include "framework/math/Precision.h"

namespace fw {

using precision::Wide;

PlaneValue::PlaneValue(const Vec3f& a, const Vec3f& b, const Vec3f& c) noexcept {
    const Vec3f cross = Vec3f::Cross(b - a, c - a);
    Vec3f::NormalizeRef(cross, Normal);
    // Must follow the normalisation, because D has to match the final Normal to put a on the
    // plane. Points (0, 0, 1), (1, 0, 1), (0, 1, 1) give normal (0, 0, 1) and D -1.
    D = -Vec3f::Dot(Normal, a);
}

PlaneValue::PlaneValue(const Vec3f& point, const Vec3f& normal) noexcept : Normal(normal) {
    // D carries the normal's length as a factor: point (0, 0, 2) with normal (0, 0, 3) gives -6,
    // not -2.
    D = -Vec3f::Dot(point, normal);
}

float PlaneValue::Dot(Vec4f value) const noexcept {
    float result = 0.0f;
    DotRef(value, result);
    return result;
}

// With w = 1 this matches DotCoordinateRef, and with w = 0 DotNormalRef.
void PlaneValue::DotRef(const Vec4f& value, float& result) const noexcept {
    result = static_cast<float>(((Wide(Normal.X) * value.X + Wide(Normal.Y) * value.Y) + Wide(Normal.Z) * value.Z) +
                                Wide(D) * value.W);
}

float PlaneValue::DotCoordinate(Vec3f point) const noexcept {
    float result = 0.0f;
    DotCoordinateRef(point, result);
    return result;
}

void PlaneValue::DotCoordinateRef(const Vec3f& point, float& result) const noexcept {
    result = static_cast<float>(((Wide(Normal.X) * point.X + Wide(Normal.Y) * point.Y) + Wide(Normal.Z) * point.Z) +
                                D);
}

float PlaneValue::DotNormal(Vec3f vector) const noexcept {
    float result = 0.0f;
    DotNormalRef(vector, result);
    return result;
}

// D is left out, so this suits directions: the sign tells whether the vector runs along or against
// the normal.
void PlaneValue::DotNormalRef(const Vec3f& vector, float& result) const noexcept {
    result = static_cast<float>((Wide(Normal.X) * vector.X + Wide(Normal.Y) * vector.Y) + Wide(Normal.Z) * vector.Z);
}

void PlaneValue::Normalize() noexcept {
    NormalizeRef(*this, *this);
}

PlaneValue PlaneValue::Normalized(PlaneValue plane) noexcept {
    NormalizeRef(plane, plane);
    return plane;
}

// Normal (0, 3, 4) with D 10 has length 5, so it becomes about (0, 0.6, 0.8) with D 2: the same
// plane, rescaled.
void PlaneValue::NormalizeRef(const PlaneValue& plane, PlaneValue& result) noexcept {
    // No shortcut for a normal that already has unit length: it is scaled by its own factor too.
    const float factor = 1.0f / plane.Normal.Length();
    // The factor and D are taken before result is written, since Normalize passes one object as
    // both.
    const float d = plane.D * factor;
    Vec3f::MultiplyScalarRef(plane.Normal, factor, result.Normal);
    result.D = d;
}

PlaneValue PlaneValue::Transform(PlaneValue plane, const Matrix4& matrix) noexcept {
    TransformRef(plane, matrix, plane);
    return plane;
}

void PlaneValue::TransformRef(const PlaneValue& plane, const Matrix4& matrix, PlaneValue& result) noexcept {
    // Planes transform by the inverse transpose, so that points on the plane stay on it.
    Matrix4 inverseTranspose;
    Matrix4::InvertRef(matrix, inverseTranspose);
    Matrix4::TransposeRef(inverseTranspose, inverseTranspose);
    Vec4f v = Vec4f::FromVec3fW(plane.Normal, plane.D);
    Vec4f::TransformRef(v, inverseTranspose, v);
    // Written only once v is finished, so result may be plane. The normal is not made unit length
    // again: a matrix that scales by 2 halves it, so normalise before reading distances.
    result.Normal = Vec3f(v.X, v.Y, v.Z);
    result.D = v.W;
}

PlaneValue PlaneValue::TransformByQuaternion(PlaneValue plane, const QuaternionValue& rotation) noexcept {
    TransformByQuaternionRef(plane, rotation, plane);
    return plane;
}

void PlaneValue::TransformByQuaternionRef(const PlaneValue& plane, const QuaternionValue& rotation,
                                          PlaneValue& result) noexcept {
    // Turning a plane about the origin does not change its distance from it, so D is carried over.
    const float d = plane.D;
    Vec3f::TransformByQuaternionRef(plane.Normal, rotation, result.Normal);
    result.D = d;
}

PlaneSide PlaneValue::IntersectsBox(const AxisAlignedBox& box) const noexcept {
    PlaneSide result{};
    IntersectsBoxRef(box, result);
    return result;
}

// The box makes the decision; this only swaps the roles of the two operands.
void PlaneValue::IntersectsBoxRef(const AxisAlignedBox& box, PlaneSide& result) const noexcept {
    box.IntersectsPlaneRef(*this, result);
}

PlaneSide PlaneValue::IntersectsFrustum(const ViewFrustum& frustum) const noexcept {
    PlaneSide result{};
    frustum.IntersectsPlaneRef(*this, result);
    return result;
}

PlaneSide PlaneValue::IntersectsSphere(const BoundSphere& sphere) const noexcept {
    PlaneSide result{};
    IntersectsSphereRef(sphere, result);
    return result;
}

void PlaneValue::IntersectsSphereRef(const BoundSphere& sphere, PlaneSide& result) const noexcept {
    sphere.IntersectsPlaneRef(*this, result);
}

PlaneSide PlaneValue::IntersectsPoint(const Vec3f& point) const noexcept {
    float distance = 0.0f;
    DotCoordinateRef(point, distance);
    // Only the sign matters, so the normal need not have unit length. There is no tolerance: a
    // rounding error in the distance is enough to give Front or Back.
    if (distance > 0.0f) {
        return PlaneSide::Front;
    }
    if (distance < 0.0f) {
        return PlaneSide::Back;
    }
    return PlaneSide::Intersecting;
}

bool PlaneValue::EqualsObject(const std::any& other) const noexcept {
    const auto* plane = std::any_cast<PlaneValue>(&other);
    return plane != nullptr && Equals(*plane);
}

std::int32_t PlaneValue::GetHashCode() const noexcept {
    // Combines the two fields that Equals compares.
    return Normal.GetHashCode() ^ HashFloat(D);
}

std::string PlaneValue::ToString() const {
    return "{Normal:" + Normal.ToString() + " D:" + FloatText(D) + "}";
}

std::string PlaneValue::DebugText() const {
    return Normal.DebugText() + " " + FloatText(D);
}

}  // namespace fw
