/*
 * Fills 4x4 transforms for row vectors from positions, axes, angles, planes and view volumes. A
 * value form leads to a by-reference form, which holds the formula or passes converted arguments
 * on to the one that does. Billboards, views and world transforms derive their axes from cross
 * products, so the operand order decides the handedness. Projections look down negative Z and map
 * depth -near to 0 and -far to 1. The perspective builders test their arguments and throw before
 * the output is written, so a failed call leaves the caller's matrix as it was. No state is kept
 * between calls, and they may come in any order.
 */
#include "framework/math/Matrix4.h"

#include <cmath>
#include <limits>

#include "framework/base/Errors.h"
#include "framework/math/IntRect.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/Precision.h"

// The matrix builders: billboards, rotations, views, projections, scales, shadows, reflections and
// world transforms. The matrix itself (elements, arithmetic, inversion, text) is in Matrix4.cpp.
namespace fw {

namespace {

using precision::Wide;
using precision::Narrow;

// The tests run in a fixed order, so the first failing one picks the message: near 0 with far 0
// reports the near plane, while near 1 with far -5 reports the far plane rather than the ordering.
// An infinite far distance passes all three.
void CheckDistances(float nearDistance, float farDistance) {
    // Written as tests for the failing case, so NaN passes.
    if (nearDistance <= 0.0f) {
        throw ArgumentError("the near plane distance must be positive");
    }
    if (farDistance <= 0.0f) {
        throw ArgumentError("the far plane distance must be positive");
    }
    if (nearDistance >= farDistance) {
        throw ArgumentError("the near plane distance must be less than the far plane distance");
    }
}

// Lays three axes and a position out as an affine matrix: the fourth column is 0, 0, 0, 1, so
// points keep w = 1 and directions with w = 0 ignore the position. The axes are stored as given,
// so orthogonality and unit length are up to the caller.
Matrix4 RowsOf(const Vec3f& row1, const Vec3f& row2, const Vec3f& row3, const Vec3f& position) noexcept {
    return Matrix4(row1.X, row1.Y, row1.Z, 0.0f, row2.X, row2.Y, row2.Z, 0.0f, row3.X, row3.Y, row3.Z, 0.0f, position.X,
                   position.Y, position.Z, 1.0f);
}

// Billboard steps 1 and 2: the unit direction from the camera to the object, or a fallback when
// they (nearly) coincide.
Vec3f BillboardDirection(const Vec3f& objectPosition, const Vec3f& cameraPosition,
                         const std::optional<Vec3f>& cameraForward) noexcept {
    const Vec3f d = Vec3f::Subtract(objectPosition, cameraPosition);
    const float q = Vec3f::Dot(d, d);
    // The limit applies to the squared length, so the fallback starts below a distance of about
    // 0.01. It also keeps the reciprocal square root below from dividing by zero.
    if (q < 0.0001f) {
        // The negated camera forward is returned without normalising, so a caller that wants unit
        // axes has to pass a unit vector.
        return cameraForward.has_value() ? Vec3f::Negate(*cameraForward) : Vec3f{0.0f, 0.0f, -1.0f};
    }
    // For an offset of (0, 0, -5), q is 25 and r is 0.2, which gives (0, 0, -1).
    const float r = 1.0f / std::sqrt(q);
    return Vec3f{d.X * r, d.Y * r, d.Z * r};
}

}  // namespace

Matrix4 Matrix4::Billboard(Vec3f objectPosition, Vec3f cameraPosition, Vec3f cameraUp,
                           std::optional<Vec3f> cameraForward) noexcept {
    Matrix4 result;
    BillboardRef(objectPosition, cameraPosition, cameraUp, cameraForward, result);
    return result;
}

// The third row runs from the camera towards the object. With the object at the origin, the camera
// at (0, 0, 5) and up (0, 1, 0), the rows are (-1, 0, 0), (0, 1, 0) and (0, 0, -1). A camera up
// parallel to that direction makes the cross product vanish, so no right axis can be derived.
void Matrix4::BillboardRef(const Vec3f& objectPosition, const Vec3f& cameraPosition, const Vec3f& cameraUp,
                           const std::optional<Vec3f>& cameraForward, Matrix4& result) noexcept {
    const Vec3f d = BillboardDirection(objectPosition, cameraPosition, cameraForward);
    const Vec3f right = Vec3f::Normalized(Vec3f::Cross(cameraUp, d));
    // Not normalised again: the cross product of two perpendicular unit vectors already has length
    // 1.
    const Vec3f up = Vec3f::Cross(d, right);
    result = RowsOf(right, up, d, objectPosition);
}

Matrix4 Matrix4::ConstrainedBillboard(Vec3f objectPosition, Vec3f cameraPosition, Vec3f rotateAxis,
                                      std::optional<Vec3f> cameraForward, std::optional<Vec3f> objectForward) noexcept {
    Matrix4 result;
    ConstrainedBillboardRef(objectPosition, cameraPosition, rotateAxis, cameraForward, objectForward, result);
    return result;
}

// Turns the object only about rotateAxis, which becomes the second row unchanged. The axis must
// have unit length, because the threshold is compared with dot products that are cosines only for
// unit vectors.
void Matrix4::ConstrainedBillboardRef(const Vec3f& objectPosition, const Vec3f& cameraPosition, const Vec3f& rotateAxis,
                                      const std::optional<Vec3f>& cameraForward,
                                      const std::optional<Vec3f>& objectForward, Matrix4& result) noexcept {
    // About 3.4 degrees: closer to the axis than this the cross product no longer gives a stable right.
    constexpr float threshold = 0.9982547f;
    const Vec3f axis = rotateAxis;
    const Vec3f d = BillboardDirection(objectPosition, cameraPosition, cameraForward);
    Vec3f right;
    // When the view direction nearly lies along the axis, right is taken from a substitute vector
    // instead. The absolute value covers both looking along the axis and looking against it.
    if (std::fabs(Vec3f::Dot(axis, d)) > threshold) {
        const Vec3f minusZ{0.0f, 0.0f, -1.0f};
        // Negative Z is the default substitute, and positive X replaces it when the axis itself
        // runs along Z, so the cross product below cannot collapse.
        Vec3f v = std::fabs(Vec3f::Dot(axis, minusZ)) > threshold ? Vec3f{1.0f, 0.0f, 0.0f} : minusZ;
        // The caller's object forward is preferred, but only if it is not itself nearly parallel
        // to the axis.
        if (objectForward.has_value() && !(std::fabs(Vec3f::Dot(axis, *objectForward)) > threshold)) {
            v = *objectForward;
        }
        right = Vec3f::Normalized(Vec3f::Cross(axis, v));
    } else {
        right = Vec3f::Normalized(Vec3f::Cross(axis, d));
    }
    // Forward is rebuilt from right and the axis rather than taken from d, because d need not be
    // perpendicular to the axis and the rows would then be skewed.
    const Vec3f forward = Vec3f::Normalized(Vec3f::Cross(right, axis));
    result = RowsOf(right, axis, forward, objectPosition);
}

Matrix4 Matrix4::FromAxisAngle(Vec3f axis, float angle) noexcept {
    Matrix4 result;
    FromAxisAngleRef(axis, angle, result);
    return result;
}

// Expects a unit axis and an angle in radians; the axis is not normalised here, and another length
// gives a matrix that is no pure rotation. For axis (0, 0, 1) and a quarter turn, s is 1 and c is
// nearly 0, so M12 is 1 and M21 is -1, the same layout as RotationZRef.
void Matrix4::FromAxisAngleRef(const Vec3f& axis, float angle, Matrix4& result) noexcept {
    const float x = axis.X, y = axis.Y, z = axis.Z;
    // Sine, cosine and the axis products are rounded to float before the sums run in double.
    // Dropping that intermediate rounding could change the last bits of the result.
    const double s = Wide(Narrow(std::sin(Wide(angle))));
    const double c = Wide(Narrow(std::cos(Wide(angle))));
    const double xx = Wide(x * x), yy = Wide(y * y), zz = Wide(z * z);
    const double xy = Wide(x * y), xz = Wide(x * z), yz = Wide(y * z);
    const double wx = Wide(x), wy = Wide(y), wz = Wide(z);
    result = Matrix4(Narrow(xx + c * (1.0 - xx)), Narrow((xy - c * xy) + s * wz), Narrow((xz - c * xz) - s * wy), 0.0f,
                     Narrow((xy - c * xy) - s * wz), Narrow(yy + c * (1.0 - yy)), Narrow((yz - c * yz) + s * wx), 0.0f,
                     Narrow((xz - c * xz) + s * wy), Narrow((yz - c * yz) - s * wx), Narrow(zz + c * (1.0 - zz)), 0.0f,
                     0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4 Matrix4::FromQuaternion(QuaternionValue quaternion) noexcept {
    Matrix4 result;
    FromQuaternionRef(quaternion, result);
    return result;
}

// Assumes a unit quaternion, since the 1 - 2(...) diagonal holds only for length 1. (0, 0, 0, 1)
// gives the identity, and (0, 0, 1, 0) gives the diagonal -1, -1, 1, a half turn about Z.
void Matrix4::FromQuaternionRef(const QuaternionValue& quaternion, Matrix4& result) noexcept {
    const float x = quaternion.X, y = quaternion.Y, z = quaternion.Z, w = quaternion.W;
    const double xx = Wide(x * x), yy = Wide(y * y), zz = Wide(z * z);
    const double xy = Wide(x * y), zw = Wide(z * w), zx = Wide(z * x);
    const double yw = Wide(y * w), yz = Wide(y * z), xw = Wide(x * w);
    result = Matrix4(Narrow(1.0 - 2.0 * (yy + zz)), Narrow(2.0 * (xy + zw)), Narrow(2.0 * (zx - yw)), 0.0f,
                     Narrow(2.0 * (xy - zw)), Narrow(1.0 - 2.0 * (zz + xx)), Narrow(2.0 * (yz + xw)), 0.0f,
                     Narrow(2.0 * (zx + yw)), Narrow(2.0 * (yz - xw)), Narrow(1.0 - 2.0 * (yy + xx)), 0.0f, 0.0f, 0.0f,
                     0.0f, 1.0f);
}

Matrix4 Matrix4::FromYawPitchRoll(float yaw, float pitch, float roll) noexcept {
    Matrix4 result;
    FromYawPitchRollRef(yaw, pitch, roll, result);
    return result;
}

// Goes through a quaternion, so the order in which the three angles combine is decided by
// QuaternionValue and not here.
void Matrix4::FromYawPitchRollRef(float yaw, float pitch, float roll, Matrix4& result) noexcept {
    QuaternionValue rotation;
    QuaternionValue::FromYawPitchRollRef(yaw, pitch, roll, rotation);
    FromQuaternionRef(rotation, result);
}

Matrix4 Matrix4::LookAt(Vec3f cameraPosition, Vec3f cameraTarget, Vec3f cameraUp) noexcept {
    Matrix4 result;
    LookAtRef(cameraPosition, cameraTarget, cameraUp, result);
    return result;
}

// Builds the inverse of the camera's placement: the axes stand in the columns, which transposes
// the rotation, and the last row holds the negated projections of the position on them. A camera
// at (0, 0, 5) looking at the origin with up (0, 1, 0) gets M43 = -5, so the origin lands at z =
// -5, in front of the viewer. The target must differ from the position, and up must not be
// parallel to the view direction.
void Matrix4::LookAtRef(const Vec3f& cameraPosition, const Vec3f& cameraTarget, const Vec3f& cameraUp,
                        Matrix4& result) noexcept {
    const Vec3f position = cameraPosition;
    // Points from the target back to the camera, which is what makes the view look down negative
    // Z.
    const Vec3f f = Vec3f::Normalized(Vec3f::Subtract(position, cameraTarget));
    const Vec3f r = Vec3f::Normalized(Vec3f::Cross(cameraUp, f));
    const Vec3f u = Vec3f::Cross(f, r);
    result = Matrix4(r.X, u.X, f.X, 0.0f, r.Y, u.Y, f.Y, 0.0f, r.Z, u.Z, f.Z, 0.0f, -Vec3f::Dot(r, position),
                     -Vec3f::Dot(u, position), -Vec3f::Dot(f, position), 1.0f);
}

Matrix4 Matrix4::Orthographic(float width, float height, float nearPlane, float farPlane) noexcept {
    Matrix4 result;
    OrthographicRef(width, height, nearPlane, farPlane, result);
    return result;
}

// With near 1 and far 101, M33 and M43 are both -0.01, so z = -1 maps to 0 and z = -101 to 1.
// Arguments are not checked: a zero width or height, or near equal to far, divides by zero and
// leaves non-finite elements.
void Matrix4::OrthographicRef(float width, float height, float nearPlane, float farPlane, Matrix4& result) noexcept {
    const double n = Wide(nearPlane), f = Wide(farPlane);
    result = Matrix4();
    result.M11 = 2.0f / width;
    result.M22 = 2.0f / height;
    result.M33 = Narrow(1.0 / (n - f));
    result.M43 = Narrow(n / (n - f));
    result.M44 = 1.0f;
}

Matrix4 Matrix4::OrthographicBounds(float left, float right, float bottom, float top, float nearPlane,
                                    float farPlane) noexcept {
    Matrix4 result;
    OrthographicBoundsRef(left, right, bottom, top, nearPlane, farPlane, result);
    return result;
}

void Matrix4::OrthographicBoundsRef(float left, float right, float bottom, float top, float nearPlane, float farPlane,
                                    Matrix4& result) noexcept {
    const double l = Wide(left), r = Wide(right), b = Wide(bottom), t = Wide(top);
    const double n = Wide(nearPlane), f = Wide(farPlane);
    result = Matrix4();
    result.M11 = Narrow(2.0 / (r - l));
    result.M22 = Narrow(2.0 / (t - b));
    result.M33 = Narrow(1.0 / (n - f));
    // M41 and M42 move the centre of the bounds to 0. For left 0 and right 800, M11 is 0.0025 and
    // M41 is -1, so x = 0 maps to -1 and x = 800 to 1.
    result.M41 = Narrow((l + r) / (l - r));
    result.M42 = Narrow((b + t) / (b - t));
    result.M43 = Narrow(n / (n - f));
    result.M44 = 1.0f;
}

Matrix4 Matrix4::OrthographicBoundsRect(const IntRect& bounds, float nearPlane, float farPlane) noexcept {
    Matrix4 result;
    OrthographicBoundsRectRef(bounds, nearPlane, farPlane, result);
    return result;
}

// Bottom is the larger number in a y-down rectangle, so M22 turns negative and flips the picture
// upright: for top 0 and bottom 600, y = 0 maps to 1 and y = 600 to -1.
void Matrix4::OrthographicBoundsRectRef(const IntRect& bounds, float nearPlane, float farPlane,
                                        Matrix4& result) noexcept {
    OrthographicBoundsRef(static_cast<float>(bounds.Left()), static_cast<float>(bounds.Right()),
                          static_cast<float>(bounds.Bottom()), static_cast<float>(bounds.Top()), nearPlane, farPlane,
                          result);
}

Matrix4 Matrix4::Perspective(float width, float height, float nearDistance, float farDistance) {
    Matrix4 result;
    PerspectiveRef(width, height, nearDistance, farDistance, result);
    return result;
}

namespace {

// The depth rows shared by the perspective builders with an optional infinite far plane.
void SetPerspectiveDepth(float nearDistance, float farDistance, Matrix4& result) noexcept {
    const double n = Wide(nearDistance), f = Wide(farDistance);
    // -1 is the limit of f / (n - f) as f grows. It needs its own case because infinity divided by
    // negative infinity is NaN.
    result.M33 = farDistance == std::numeric_limits<float>::infinity() ? -1.0f : Narrow(f / (n - f));
    // Puts -z into w, so the later division by w shrinks distant points.
    result.M34 = -1.0f;
    // Uses the already rounded M33, which also covers the infinite case. With near 1 and far 101
    // both elements are -1.01: z = -1 gives 0 / 1 = 0, and z = -101 gives 101 / 101 = 1.
    result.M43 = result.M33 * nearDistance;
    result.M44 = 0.0f;
}

}  // namespace

// Width and height are measured on the near plane, hence the factor of near in M11 and M22.
void Matrix4::PerspectiveRef(float width, float height, float nearDistance, float farDistance, Matrix4& result) {
    CheckDistances(nearDistance, farDistance);
    const double n = Wide(nearDistance);
    Matrix4 m;
    m.M11 = Narrow(2.0 * n / Wide(width));
    m.M22 = Narrow(2.0 * n / Wide(height));
    SetPerspectiveDepth(nearDistance, farDistance, m);
    result = m;
}

Matrix4 Matrix4::PerspectiveFieldOfView(float fieldOfView, float aspectRatio, float nearDistance, float farDistance) {
    Matrix4 result;
    PerspectiveFieldOfViewRef(fieldOfView, aspectRatio, nearDistance, farDistance, result);
    return result;
}

// The angle is the full vertical one in radians, and it is tested before the distances. NaN passes
// this test too.
void Matrix4::PerspectiveFieldOfViewRef(float fieldOfView, float aspectRatio, float nearDistance, float farDistance,
                                        Matrix4& result) {
    // One unit in the last place above the float pi, so pi itself is still accepted.
    if (fieldOfView <= 0.0f || fieldOfView >= 3.141593f) {
        throw ArgumentError("the field of view must lie between 0 and pi");
    }
    CheckDistances(nearDistance, farDistance);
    // For a field of view of half pi the tangent is 1, so M22 is 1; an aspect ratio of 2 then
    // makes M11 0.5.
    const float y = 1.0f / Narrow(std::tan(Wide(fieldOfView * 0.5f)));
    Matrix4 m;
    m.M11 = y / aspectRatio;
    m.M22 = y;
    SetPerspectiveDepth(nearDistance, farDistance, m);
    result = m;
}

Matrix4 Matrix4::PerspectiveBounds(float left, float right, float bottom, float top, float nearDistance,
                                   float farDistance) {
    Matrix4 result;
    PerspectiveBoundsRef(left, right, bottom, top, nearDistance, farDistance, result);
    return result;
}

// Accepts a view volume that is off centre. The far distance should be finite here, because the
// depth elements are computed directly and not through SetPerspectiveDepth.
void Matrix4::PerspectiveBoundsRef(float left, float right, float bottom, float top, float nearDistance,
                                   float farDistance, Matrix4& result) {
    CheckDistances(nearDistance, farDistance);
    const double l = Wide(left), r = Wide(right), b = Wide(bottom), t = Wide(top);
    const double n = Wide(nearDistance), f = Wide(farDistance);
    Matrix4 m;
    m.M11 = Narrow(2.0 * n / (r - l));
    m.M22 = Narrow(2.0 * n / (t - b));
    // The centre offset sits in the third row, so it grows with z and survives the division by w.
    // For left 0, right 2 and near 1, M11 and M31 are both 1: at z = -1, x = 0 maps to -1 and x =
    // 2 to 1.
    m.M31 = Narrow((l + r) / (r - l));
    m.M32 = Narrow((t + b) / (t - b));
    m.M33 = Narrow(f / (n - f));
    m.M34 = -1.0f;
    m.M43 = Narrow(n * f / (n - f));
    result = m;
}

Matrix4 Matrix4::PerspectiveBoundsRect(const IntRect& bounds, float nearDistance, float farDistance) {
    Matrix4 result;
    PerspectiveBoundsRectRef(bounds, nearDistance, farDistance, result);
    return result;
}

// The edges are taken as coordinates on the near plane. Integers beyond 2^24 may be rounded when
// they become floats.
void Matrix4::PerspectiveBoundsRectRef(const IntRect& bounds, float nearDistance, float farDistance,
                                       Matrix4& result) {
    PerspectiveBoundsRef(static_cast<float>(bounds.Left()), static_cast<float>(bounds.Right()),
                         static_cast<float>(bounds.Bottom()), static_cast<float>(bounds.Top()), nearDistance,
                         farDistance, result);
}

Matrix4 Matrix4::RotationX(float radians) noexcept {
    Matrix4 result;
    RotationXRef(radians, result);
    return result;
}

// A positive quarter turn takes +Y to +Z, as the second row (0, c, s) shows; the X axis stays put.
void Matrix4::RotationXRef(float radians, Matrix4& result) noexcept {
    const float c = Narrow(std::cos(Wide(radians)));
    const float s = Narrow(std::sin(Wide(radians)));
    result = Identity();
    result.M22 = c;
    result.M23 = s;
    result.M32 = -s;
    result.M33 = c;
}

Matrix4 Matrix4::RotationY(float radians) noexcept {
    Matrix4 result;
    RotationYRef(radians, result);
    return result;
}

// The sine signs are the mirror of those in the X and Z rotations: a positive quarter turn takes
// +Z to +X and +X to -Z.
void Matrix4::RotationYRef(float radians, Matrix4& result) noexcept {
    const float c = Narrow(std::cos(Wide(radians)));
    const float s = Narrow(std::sin(Wide(radians)));
    result = Identity();
    result.M11 = c;
    result.M13 = -s;
    result.M31 = s;
    result.M33 = c;
}

Matrix4 Matrix4::RotationZ(float radians) noexcept {
    Matrix4 result;
    RotationZRef(radians, result);
    return result;
}

// A positive quarter turn takes +X to +Y. Swapping the signs of M12 and M21 would give the inverse
// rotation.
void Matrix4::RotationZRef(float radians, Matrix4& result) noexcept {
    const float c = Narrow(std::cos(Wide(radians)));
    const float s = Narrow(std::sin(Wide(radians)));
    result = Identity();
    result.M11 = c;
    result.M12 = s;
    result.M21 = -s;
    result.M22 = c;
}

Matrix4 Matrix4::ScaleUniform(float factor) noexcept { return Scale(factor, factor, factor); }
void Matrix4::ScaleUniformRef(float factor, Matrix4& result) noexcept { ScaleRef(factor, factor, factor, result); }

Matrix4 Matrix4::Scale(float x, float y, float z) noexcept {
    Matrix4 result;
    ScaleRef(x, y, z, result);
    return result;
}

// A factor of 0 flattens that axis and makes the matrix singular; an odd number of negative
// factors mirrors.
void Matrix4::ScaleRef(float x, float y, float z, Matrix4& result) noexcept {
    result = Matrix4(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4 Matrix4::ScaleVec(Vec3f factors) noexcept { return Scale(factors.X, factors.Y, factors.Z); }
void Matrix4::ScaleVecRef(const Vec3f& factors, Matrix4& result) noexcept {
    ScaleRef(factors.X, factors.Y, factors.Z, result);
}

Matrix4 Matrix4::Shadow(Vec3f lightDirection, const PlaneValue& plane) noexcept {
    Matrix4 result;
    ShadowRef(lightDirection, plane, result);
    return result;
}

// Sends a point p to p * dot - (N.p + D) * L with w = dot, so the result is right only after
// dividing by w. For the plane y = 0 and light (1, -1, 0), the point (0, 2, 0) becomes (-2, 0, 0)
// with w = -1, which is (2, 0, 0). Scaling the plane or the light cancels in that division. A
// light parallel to the plane makes dot 0, and no finite projection exists.
void Matrix4::ShadowRef(const Vec3f& lightDirection, const PlaneValue& plane, Matrix4& result) noexcept {
    const Vec3f light = lightDirection;
    const float dot = Vec3f::Dot(plane.Normal, light);
    const float a = -plane.Normal.X;
    const float b = -plane.Normal.Y;
    const float c = -plane.Normal.Z;
    const float d = -plane.D;
    result = Matrix4(a * light.X + dot, a * light.Y, a * light.Z, 0.0f,  //
                     b * light.X, b * light.Y + dot, b * light.Z, 0.0f,  //
                     c * light.X, c * light.Y, c * light.Z + dot, 0.0f,  //
                     d * light.X, d * light.Y, d * light.Z, dot);
}

Matrix4 Matrix4::Reflection(const PlaneValue& plane) noexcept {
    Matrix4 result;
    ReflectionRef(plane, result);
    return result;
}

// Computes p - 2(N.p + D)N, which mirrors correctly only for a unit normal. For normal (0, 1, 0)
// and D = -3, M22 is -1 and M42 is 6, so y = 5 maps to 1, its mirror image about y = 3. A
// reflection reverses the winding order of triangles.
void Matrix4::ReflectionRef(const PlaneValue& plane, Matrix4& result) noexcept {
    PlaneValue unit;
    PlaneValue::NormalizeRef(plane, unit);
    const float x = unit.Normal.X;
    const float y = unit.Normal.Y;
    const float z = unit.Normal.Z;
    const float a = -2.0f * x;
    const float b = -2.0f * y;
    const float c = -2.0f * z;
    result = Matrix4(a * x + 1.0f, b * x, c * x, 0.0f,  //
                     a * y, b * y + 1.0f, c * y, 0.0f,  //
                     a * z, b * z, c * z + 1.0f, 0.0f,  //
                     a * unit.D, b * unit.D, c * unit.D, 1.0f);
}

Matrix4 Matrix4::FromTranslation(float x, float y, float z) noexcept {
    Matrix4 result;
    FromTranslationRef(x, y, z, result);
    return result;
}

// Starts from the identity, so M44 is 1 and the offset reaches points while directions with w = 0
// are unaffected.
void Matrix4::FromTranslationRef(float x, float y, float z, Matrix4& result) noexcept {
    result = Identity();
    result.M41 = x;
    result.M42 = y;
    result.M43 = z;
}

Matrix4 Matrix4::FromTranslationVec(Vec3f position) noexcept {
    return FromTranslation(position.X, position.Y, position.Z);
}
void Matrix4::FromTranslationVecRef(const Vec3f& position, Matrix4& result) noexcept {
    FromTranslationRef(position.X, position.Y, position.Z, result);
}

Matrix4 Matrix4::WorldTransform(Vec3f position, Vec3f forward, Vec3f up) noexcept {
    Matrix4 result;
    WorldTransformRef(position, forward, up, result);
    return result;
}

// Up is only a hint: it need not be perpendicular to forward, since the real up is rebuilt from
// the two cross products. It must not be parallel to forward, or both products vanish. Forward (0,
// 0, -1) with up (0, 1, 0) gives right (1, 0, 0) and up (0, 1, 0).
void Matrix4::WorldTransformRef(const Vec3f& position, const Vec3f& forward, const Vec3f& up,
                                Matrix4& result) noexcept {
    const Vec3f z = Vec3f::Normalized(forward);
    const Vec3f crossX = Vec3f::Cross(forward, up);
    const Vec3f crossY = Vec3f::Cross(crossX, forward);
    Matrix4 m;
    m.SetRight(Vec3f::Normalized(crossX));
    m.SetUp(Vec3f::Normalized(crossY));
    m.SetForward(z);
    m.SetTranslation(position);
    // The direction and translation setters leave the fourth column alone and m starts zeroed, so
    // without this line w would be 0 and the matrix could not be inverted.
    m.M44 = 1.0f;
    result = m;
}

}  // namespace fw
