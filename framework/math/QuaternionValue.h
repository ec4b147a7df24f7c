#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

struct Matrix4;

// Rotation quaternion: vector part X, Y, Z and scalar part W. Nothing normalises it implicitly.
//
// Every static operation has a value form and a by-reference form (suffix Ref) whose output may be
// one of its inputs. Sums of products run in double from the widened floats and are rounded once
// when stored; named intermediates are rounded to float when formed.
struct QuaternionValue {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 0.0f;

    constexpr QuaternionValue() noexcept = default;
    constexpr QuaternionValue(float x, float y, float z, float w) noexcept : X(x), Y(y), Z(z), W(w) {}
    constexpr QuaternionValue(const Vec3f& vectorPart, float w) noexcept
        : X(vectorPart.X), Y(vectorPart.Y), Z(vectorPart.Z), W(w) {}
    constexpr explicit QuaternionValue(const Vec4f& value) noexcept : X(value.X), Y(value.Y), Z(value.Z), W(value.W) {}

    static constexpr QuaternionValue Identity() noexcept { return QuaternionValue(0.0f, 0.0f, 0.0f, 1.0f); }

    Vec4f ToVec4f() const noexcept { return Vec4f{X, Y, Z, W}; }
    void Deconstruct(float& x, float& y, float& z, float& w) const noexcept;

    // Arithmetic.
    static QuaternionValue Add(QuaternionValue a, QuaternionValue b) noexcept;
    static void AddRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept;
    static QuaternionValue Subtract(QuaternionValue a, QuaternionValue b) noexcept;
    static void SubtractRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept;
    static QuaternionValue Negate(QuaternionValue a) noexcept;
    static void NegateRef(const QuaternionValue& a, QuaternionValue& result) noexcept;
    static QuaternionValue MultiplyScalar(QuaternionValue a, float factor) noexcept;
    static void MultiplyScalarRef(const QuaternionValue& a, float factor, QuaternionValue& result) noexcept;
    // The Hamilton product a (x) b.
    static QuaternionValue Multiply(QuaternionValue a, QuaternionValue b) noexcept;
    static void MultiplyRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept;
    // a (x) inverse(b).
    static QuaternionValue Divide(QuaternionValue a, QuaternionValue b) noexcept;
    static void DivideRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept;
    // Rotation by a first, then by b: b (x) a.
    static QuaternionValue Concatenate(QuaternionValue a, QuaternionValue b) noexcept;
    static void ConcatenateRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept;

    // Conjugate, lengths, inverse.
    void Conjugate() noexcept;
    static QuaternionValue Conjugated(QuaternionValue value) noexcept;
    static void ConjugateRef(const QuaternionValue& value, QuaternionValue& result) noexcept;
    static float Dot(QuaternionValue a, QuaternionValue b) noexcept;
    static void DotRef(const QuaternionValue& a, const QuaternionValue& b, float& result) noexcept;
    float LengthSquared() const noexcept;
    float Length() const noexcept;
    void Normalize() noexcept;
    static QuaternionValue Normalized(QuaternionValue value) noexcept;
    static void NormalizeRef(const QuaternionValue& value, QuaternionValue& result) noexcept;
    static QuaternionValue Inverse(QuaternionValue value) noexcept;
    static void InverseRef(const QuaternionValue& value, QuaternionValue& result) noexcept;

    // Builders and interpolation.
    static QuaternionValue FromAxisAngle(Vec3f axis, float angle) noexcept;
    static void FromAxisAngleRef(const Vec3f& axis, float angle, QuaternionValue& result) noexcept;
    static QuaternionValue FromYawPitchRoll(float yaw, float pitch, float roll) noexcept;
    static void FromYawPitchRollRef(float yaw, float pitch, float roll, QuaternionValue& result) noexcept;
    // Uses the upper 3x3 only.
    static QuaternionValue FromRotationMatrix(Matrix4 matrix) noexcept;
    static void FromRotationMatrixRef(const Matrix4& matrix, QuaternionValue& result) noexcept;
    // Takes the shorter way and normalises the result.
    static QuaternionValue Lerp(QuaternionValue a, QuaternionValue b, float amount) noexcept;
    static void LerpRef(const QuaternionValue& a, const QuaternionValue& b, float amount,
                        QuaternionValue& result) noexcept;
    // Takes the shorter way; the result is not normalised.
    static QuaternionValue Slerp(QuaternionValue a, QuaternionValue b, float amount) noexcept;
    static void SlerpRef(const QuaternionValue& a, const QuaternionValue& b, float amount,
                         QuaternionValue& result) noexcept;

    // Identity and text. Equality is exact: NaN differs from itself, 0 equals -0.
    bool Equals(const QuaternionValue& other) const noexcept;
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;
};

QuaternionValue operator+(const QuaternionValue& a, const QuaternionValue& b) noexcept;
QuaternionValue operator-(const QuaternionValue& a, const QuaternionValue& b) noexcept;
QuaternionValue operator-(const QuaternionValue& a) noexcept;
QuaternionValue operator*(const QuaternionValue& a, const QuaternionValue& b) noexcept;
QuaternionValue operator*(const QuaternionValue& a, float factor) noexcept;
QuaternionValue operator/(const QuaternionValue& a, const QuaternionValue& b) noexcept;
bool operator==(const QuaternionValue& a, const QuaternionValue& b) noexcept;
bool operator!=(const QuaternionValue& a, const QuaternionValue& b) noexcept;

}  // namespace fw
