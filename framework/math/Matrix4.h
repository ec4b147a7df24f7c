#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

struct IntRect;
struct PlaneValue;

// Row by row; row-vector convention, translation in M41, M42, M43. A product a * b applies a first.
//
// Every static operation has a value form and a by-reference form (suffix Ref) whose output may be
// one of its inputs: the by-reference forms read every input before they write the output.
// Element-wise operations are single precision; longer formulas run in double from the exactly
// widened floats and are rounded once when stored, so results are the same on every machine.
struct Matrix4 {
    float M11 = 0.0f, M12 = 0.0f, M13 = 0.0f, M14 = 0.0f;
    float M21 = 0.0f, M22 = 0.0f, M23 = 0.0f, M24 = 0.0f;
    float M31 = 0.0f, M32 = 0.0f, M33 = 0.0f, M34 = 0.0f;
    float M41 = 0.0f, M42 = 0.0f, M43 = 0.0f, M44 = 0.0f;

    // Shared by the debugger texts of the matrix and of the quaternion for their identities.
    static constexpr std::string_view IdentityDebugText = "Identity";

    constexpr Matrix4() noexcept = default;
    constexpr Matrix4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
                      float m32, float m33, float m34, float m41, float m42, float m43, float m44) noexcept
        : M11(m11), M12(m12), M13(m13), M14(m14), M21(m21), M22(m22), M23(m23), M24(m24), M31(m31), M32(m32), M33(m33),
          M34(m34), M41(m41), M42(m42), M43(m43), M44(m44) {}
    constexpr Matrix4(const Vec4f& row1, const Vec4f& row2, const Vec4f& row3, const Vec4f& row4) noexcept
        : Matrix4(row1.X, row1.Y, row1.Z, row1.W, row2.X, row2.Y, row2.Z, row2.W, row3.X, row3.Y, row3.Z, row3.W,
                  row4.X, row4.Y, row4.Z, row4.W) {}

    static constexpr Matrix4 Identity() noexcept {
        return Matrix4(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Index = (row - 1) * 4 + (column - 1); ArgumentOutOfRangeError outside 0..15.
    float GetElement(std::int32_t index) const;
    void SetElement(std::int32_t index, float value);
    // Only the combined index row * 4 + column is checked, so (0, 5) reaches M22.
    float GetElementAt(std::int32_t row, std::int32_t column) const;
    void SetElementAt(std::int32_t row, std::int32_t column, float value);
    std::array<float, 16> ToFloatArray() const noexcept;

    // Directions: the first three elements of a row; the fourth column is never touched.
    Vec3f Right() const noexcept;
    void SetRight(const Vec3f& value) noexcept;
    Vec3f Left() const noexcept;
    void SetLeft(const Vec3f& value) noexcept;
    Vec3f Up() const noexcept;
    void SetUp(const Vec3f& value) noexcept;
    Vec3f Down() const noexcept;
    void SetDown(const Vec3f& value) noexcept;
    Vec3f Backward() const noexcept;
    void SetBackward(const Vec3f& value) noexcept;
    Vec3f Forward() const noexcept;
    void SetForward(const Vec3f& value) noexcept;
    Vec3f Translation() const noexcept;
    void SetTranslation(const Vec3f& value) noexcept;

    // Element-wise arithmetic.
    static Matrix4 Add(Matrix4 a, Matrix4 b) noexcept;
    static void AddRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept;
    static Matrix4 Subtract(Matrix4 a, Matrix4 b) noexcept;
    static void SubtractRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept;
    static Matrix4 Negate(Matrix4 a) noexcept;
    static void NegateRef(const Matrix4& a, Matrix4& result) noexcept;
    static Matrix4 Divide(Matrix4 a, Matrix4 b) noexcept;
    static void DivideRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept;
    static Matrix4 DivideScalar(Matrix4 a, float divisor) noexcept;
    static void DivideScalarRef(const Matrix4& a, float divisor, Matrix4& result) noexcept;
    static Matrix4 MultiplyScalar(Matrix4 a, float factor) noexcept;
    static void MultiplyScalarRef(const Matrix4& a, float factor, Matrix4& result) noexcept;
    static Matrix4 Lerp(Matrix4 a, Matrix4 b, float amount) noexcept;
    static void LerpRef(const Matrix4& a, const Matrix4& b, float amount, Matrix4& result) noexcept;

    // Matrix operations.
    static Matrix4 Multiply(Matrix4 a, Matrix4 b) noexcept;
    static void MultiplyRef(const Matrix4& a, const Matrix4& b, Matrix4& result) noexcept;
    static Matrix4 Transpose(Matrix4 matrix) noexcept;
    static void TransposeRef(const Matrix4& matrix, Matrix4& result) noexcept;
    float Determinant() const noexcept;
    // Writes the determinant, then the six minors of rows 1 and 2 and the six of rows 3 and 4, each
    // for the column pairs (1,2), (1,3), (1,4), (2,3), (2,4), (3,4).
    static void DeterminantWithMinors(const Matrix4& matrix, float& determinant, float& a12, float& a13, float& a14,
                                      float& a23, float& a24, float& a34, float& b12, float& b13, float& b14,
                                      float& b23, float& b24, float& b34) noexcept;
    // A singular matrix gives non-finite elements, not an error.
    static Matrix4 Invert(Matrix4 matrix) noexcept;
    static void InvertRef(const Matrix4& matrix, Matrix4& result) noexcept;
    // False (with the identity rotation) when a scale component is 0. A mirrored matrix reports a
    // negative X scale, so the rotation stays a proper rotation.
    bool Decompose(Vec3f& scale, QuaternionValue& rotation, Vec3f& translation) const noexcept;

    // Builders.
    static Matrix4 Billboard(Vec3f objectPosition, Vec3f cameraPosition, Vec3f cameraUp,
                             std::optional<Vec3f> cameraForward = std::nullopt) noexcept;
    static void BillboardRef(const Vec3f& objectPosition, const Vec3f& cameraPosition, const Vec3f& cameraUp,
                             const std::optional<Vec3f>& cameraForward, Matrix4& result) noexcept;
    static Matrix4 ConstrainedBillboard(Vec3f objectPosition, Vec3f cameraPosition, Vec3f rotateAxis,
                                        std::optional<Vec3f> cameraForward = std::nullopt,
                                        std::optional<Vec3f> objectForward = std::nullopt) noexcept;
    static void ConstrainedBillboardRef(const Vec3f& objectPosition, const Vec3f& cameraPosition,
                                        const Vec3f& rotateAxis, const std::optional<Vec3f>& cameraForward,
                                        const std::optional<Vec3f>& objectForward, Matrix4& result) noexcept;
    static Matrix4 FromAxisAngle(Vec3f axis, float angle) noexcept;
    static void FromAxisAngleRef(const Vec3f& axis, float angle, Matrix4& result) noexcept;
    static Matrix4 FromQuaternion(QuaternionValue quaternion) noexcept;
    static void FromQuaternionRef(const QuaternionValue& quaternion, Matrix4& result) noexcept;
    static Matrix4 FromYawPitchRoll(float yaw, float pitch, float roll) noexcept;
    static void FromYawPitchRollRef(float yaw, float pitch, float roll, Matrix4& result) noexcept;
    static Matrix4 LookAt(Vec3f cameraPosition, Vec3f cameraTarget, Vec3f cameraUp) noexcept;
    static void LookAtRef(const Vec3f& cameraPosition, const Vec3f& cameraTarget, const Vec3f& cameraUp,
                          Matrix4& result) noexcept;
    static Matrix4 Orthographic(float width, float height, float nearPlane, float farPlane) noexcept;
    static void OrthographicRef(float width, float height, float nearPlane, float farPlane, Matrix4& result) noexcept;
    static Matrix4 OrthographicBounds(float left, float right, float bottom, float top, float nearPlane,
                                      float farPlane) noexcept;
    static void OrthographicBoundsRef(float left, float right, float bottom, float top, float nearPlane, float farPlane,
                                      Matrix4& result) noexcept;
    // A pixel rectangle with y down: left X, right X + Width, bottom Y + Height, top Y, the far
    // edges summed in integers (wrapping) before they become floats.
    static Matrix4 OrthographicBoundsRect(const IntRect& bounds, float nearPlane, float farPlane) noexcept;
    static void OrthographicBoundsRectRef(const IntRect& bounds, float nearPlane, float farPlane,
                                          Matrix4& result) noexcept;
    // The perspective builders raise ArgumentError for near <= 0, far <= 0 or near >= far (tested in
    // that order; NaN passes) and the field of view one for a view angle outside (0, pi).
    static Matrix4 Perspective(float width, float height, float nearDistance, float farDistance);
    static void PerspectiveRef(float width, float height, float nearDistance, float farDistance, Matrix4& result);
    static Matrix4 PerspectiveFieldOfView(float fieldOfView, float aspectRatio, float nearDistance, float farDistance);
    static void PerspectiveFieldOfViewRef(float fieldOfView, float aspectRatio, float nearDistance, float farDistance,
                                          Matrix4& result);
    static Matrix4 PerspectiveBounds(float left, float right, float bottom, float top, float nearDistance,
                                     float farDistance);
    static void PerspectiveBoundsRef(float left, float right, float bottom, float top, float nearDistance,
                                     float farDistance, Matrix4& result);
    // The rectangle's edges as for OrthographicBoundsRect.
    static Matrix4 PerspectiveBoundsRect(const IntRect& bounds, float nearDistance, float farDistance);
    static void PerspectiveBoundsRectRef(const IntRect& bounds, float nearDistance, float farDistance,
                                         Matrix4& result);
    static Matrix4 RotationX(float radians) noexcept;
    static void RotationXRef(float radians, Matrix4& result) noexcept;
    static Matrix4 RotationY(float radians) noexcept;
    static void RotationYRef(float radians, Matrix4& result) noexcept;
    static Matrix4 RotationZ(float radians) noexcept;
    static void RotationZRef(float radians, Matrix4& result) noexcept;
    static Matrix4 ScaleUniform(float factor) noexcept;
    static void ScaleUniformRef(float factor, Matrix4& result) noexcept;
    static Matrix4 Scale(float x, float y, float z) noexcept;
    static void ScaleRef(float x, float y, float z, Matrix4& result) noexcept;
    static Matrix4 ScaleVec(Vec3f factors) noexcept;
    static void ScaleVecRef(const Vec3f& factors, Matrix4& result) noexcept;
    // Flattens geometry onto the plane along the light direction. The plane is used as given.
    static Matrix4 Shadow(Vec3f lightDirection, const PlaneValue& plane) noexcept;
    static void ShadowRef(const Vec3f& lightDirection, const PlaneValue& plane, Matrix4& result) noexcept;
    // Mirrors about the plane, normalised first.
    static Matrix4 Reflection(const PlaneValue& plane) noexcept;
    static void ReflectionRef(const PlaneValue& plane, Matrix4& result) noexcept;
    static Matrix4 FromTranslation(float x, float y, float z) noexcept;
    static void FromTranslationRef(float x, float y, float z, Matrix4& result) noexcept;
    static Matrix4 FromTranslationVec(Vec3f position) noexcept;
    static void FromTranslationVecRef(const Vec3f& position, Matrix4& result) noexcept;
    static Matrix4 WorldTransform(Vec3f position, Vec3f forward, Vec3f up) noexcept;
    static void WorldTransformRef(const Vec3f& position, const Vec3f& forward, const Vec3f& up,
                                  Matrix4& result) noexcept;

    // Identity and text. Equality is exact: NaN differs from itself, 0 equals -0.
    bool Equals(const Matrix4& other) const noexcept;
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;
};

Matrix4 operator+(const Matrix4& a, const Matrix4& b) noexcept;
Matrix4 operator-(const Matrix4& a, const Matrix4& b) noexcept;
Matrix4 operator-(const Matrix4& a) noexcept;
Matrix4 operator*(const Matrix4& a, const Matrix4& b) noexcept;
Matrix4 operator*(const Matrix4& a, float factor) noexcept;
Matrix4 operator/(const Matrix4& a, const Matrix4& b) noexcept;
Matrix4 operator/(const Matrix4& a, float divisor) noexcept;
bool operator==(const Matrix4& a, const Matrix4& b) noexcept;
bool operator!=(const Matrix4& a, const Matrix4& b) noexcept;

}  // namespace fw
