#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "framework/math/ArrayArg.h"

namespace fw {

struct IntPoint2;
struct Matrix4;
struct QuaternionValue;

// A plain pair of floats in the layout of Vec2f.
using FloatPair = std::array<float, 2>;

// Two-component float vector. Element-wise arithmetic is single precision; sums of products,
// interpolations and transforms are evaluated in double and rounded once per component. Every named
// operation has a value form and a by-reference form (...Ref) whose output may alias an input.
struct Vec2f {
    float X = 0.0f;
    float Y = 0.0f;

    static const Vec2f Zero;
    static const Vec2f One;
    static const Vec2f UnitX;
    static const Vec2f UnitY;

    constexpr Vec2f() noexcept = default;
    constexpr Vec2f(float x, float y) noexcept : X(x), Y(y) {}
    constexpr explicit Vec2f(float value) noexcept : X(value), Y(value) {}
    // Implicit, like the conversion from a plain pair it stands for.
    constexpr Vec2f(const FloatPair& pair) noexcept : X(pair[0]), Y(pair[1]) {}

    static constexpr Vec2f OperatorFromFloatPair(const FloatPair& pair) noexcept { return Vec2f(pair); }
    constexpr FloatPair ToFloatPair() const noexcept { return {X, Y}; }
    constexpr void Deconstruct(float& x, float& y) const noexcept {
        x = X;
        y = Y;
    }
    // Each component truncated toward zero; NaN gives 0 and values beyond 32 bits saturate.
    IntPoint2 ToIntPoint2() const noexcept;

    // Element-wise arithmetic.
    static Vec2f Add(Vec2f a, Vec2f b) noexcept;
    static void AddRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    static Vec2f Subtract(Vec2f a, Vec2f b) noexcept;
    static void SubtractRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    static Vec2f Multiply(Vec2f a, Vec2f b) noexcept;
    static void MultiplyRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    static Vec2f MultiplyScalar(Vec2f a, float scale) noexcept;
    static void MultiplyScalarRef(const Vec2f& a, float scale, Vec2f& result) noexcept;
    static Vec2f Divide(Vec2f a, Vec2f b) noexcept;
    static void DivideRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    // Multiplies by the single-precision reciprocal of the divisor.
    static Vec2f DivideScalar(Vec2f a, float divisor) noexcept;
    static void DivideScalarRef(const Vec2f& a, float divisor, Vec2f& result) noexcept;
    static Vec2f Negate(Vec2f value) noexcept;
    static void NegateRef(const Vec2f& value, Vec2f& result) noexcept;

    // Products, lengths and distances.
    static float Dot(Vec2f a, Vec2f b) noexcept;
    static void DotRef(const Vec2f& a, const Vec2f& b, float& result) noexcept;
    float Length() const noexcept;
    float LengthSquared() const noexcept;
    static float DistanceSquared(Vec2f a, Vec2f b) noexcept;
    static void DistanceSquaredRef(const Vec2f& a, const Vec2f& b, float& result) noexcept;
    static float Distance(Vec2f a, Vec2f b) noexcept;
    static void DistanceRef(const Vec2f& a, const Vec2f& b, float& result) noexcept;

    // Interpolations, component by component with the ScalarMath formulas.
    static Vec2f Barycentric(Vec2f value1, Vec2f value2, Vec2f value3, float amount1, float amount2) noexcept;
    static void BarycentricRef(const Vec2f& value1, const Vec2f& value2, const Vec2f& value3, float amount1,
                               float amount2, Vec2f& result) noexcept;
    static Vec2f CatmullRom(Vec2f value1, Vec2f value2, Vec2f value3, Vec2f value4, float amount) noexcept;
    static void CatmullRomRef(const Vec2f& value1, const Vec2f& value2, const Vec2f& value3, const Vec2f& value4,
                              float amount, Vec2f& result) noexcept;
    static Vec2f Hermite(Vec2f value1, Vec2f tangent1, Vec2f value2, Vec2f tangent2, float amount) noexcept;
    static void HermiteRef(const Vec2f& value1, const Vec2f& tangent1, const Vec2f& value2, const Vec2f& tangent2,
                           float amount, Vec2f& result) noexcept;
    static Vec2f Lerp(Vec2f value1, Vec2f value2, float amount) noexcept;
    static void LerpRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept;
    static Vec2f LerpWeighted(Vec2f value1, Vec2f value2, float amount) noexcept;
    static void LerpWeightedRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept;
    static Vec2f SmoothStep(Vec2f value1, Vec2f value2, float amount) noexcept;
    static void SmoothStepRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept;

    // Limits and rounding.
    static Vec2f Clamp(Vec2f value, Vec2f min, Vec2f max) noexcept;
    static void ClampRef(const Vec2f& value, const Vec2f& min, const Vec2f& max, Vec2f& result) noexcept;
    static Vec2f Max(Vec2f a, Vec2f b) noexcept;
    static void MaxRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    static Vec2f Min(Vec2f a, Vec2f b) noexcept;
    static void MinRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept;
    static Vec2f Ceiling(Vec2f value) noexcept;
    static void CeilingRef(const Vec2f& value, Vec2f& result) noexcept;
    void CeilingInPlace() noexcept;
    static Vec2f Floor(Vec2f value) noexcept;
    static void FloorRef(const Vec2f& value, Vec2f& result) noexcept;
    void FloorInPlace() noexcept;
    static Vec2f Round(Vec2f value) noexcept;
    static void RoundRef(const Vec2f& value, Vec2f& result) noexcept;
    void RoundInPlace() noexcept;

    // Normalisation of a zero vector gives NaN components (0 times the infinite reciprocal).
    void Normalize() noexcept;
    static Vec2f Normalized(Vec2f value) noexcept;
    static void NormalizeRef(const Vec2f& value, Vec2f& result) noexcept;
    // The normal is used as given, without normalising it.
    static Vec2f Reflect(Vec2f vector, Vec2f normal) noexcept;
    static void ReflectRef(const Vec2f& vector, const Vec2f& normal, Vec2f& result) noexcept;

    // Transforms: row vector times matrix; positions take the translation, normals do not.
    static Vec2f Transform(Vec2f position, const Matrix4& matrix) noexcept;
    static void TransformRef(const Vec2f& position, const Matrix4& matrix, Vec2f& result) noexcept;
    static Vec2f TransformNormal(Vec2f normal, const Matrix4& matrix) noexcept;
    static void TransformNormalRef(const Vec2f& normal, const Matrix4& matrix, Vec2f& result) noexcept;
    static Vec2f TransformByQuaternion(Vec2f value, const QuaternionValue& rotation) noexcept;
    static void TransformByQuaternionRef(const Vec2f& value, const QuaternionValue& rotation, Vec2f& result) noexcept;

    // Array transforms check every argument before writing anything: a missing array raises
    // ArgumentNullError, a range past an array's end ArgumentError, a negative start index
    // IndexOutOfRangeError. A length of zero or less writes nothing.
    static void TransformArrayRange(ArrayArg<const Vec2f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                    ArrayArg<Vec2f> destination, std::int32_t destinationIndex, std::int32_t length);
    static void TransformArrayRangeByQuaternion(ArrayArg<const Vec2f> source, std::int32_t sourceIndex,
                                                const QuaternionValue& rotation, ArrayArg<Vec2f> destination,
                                                std::int32_t destinationIndex, std::int32_t length);
    static void TransformNormalArrayRange(ArrayArg<const Vec2f> source, std::int32_t sourceIndex,
                                          const Matrix4& matrix, ArrayArg<Vec2f> destination,
                                          std::int32_t destinationIndex, std::int32_t length);
    static void TransformArray(ArrayArg<const Vec2f> source, const Matrix4& matrix, ArrayArg<Vec2f> destination);
    static void TransformArrayByQuaternion(ArrayArg<const Vec2f> source, const QuaternionValue& rotation,
                                           ArrayArg<Vec2f> destination);
    static void TransformNormalArray(ArrayArg<const Vec2f> source, const Matrix4& matrix,
                                     ArrayArg<Vec2f> destination);

    // Identity and text.
    bool Equals(const Vec2f& other) const noexcept { return X == other.X && Y == other.Y; }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;

    // Operators: element-wise, single precision. Equality is exact, so NaN is unequal to itself and
    // 0 equals -0.
    friend constexpr Vec2f operator-(Vec2f a) noexcept { return {-a.X, -a.Y}; }
    friend constexpr Vec2f operator+(Vec2f a, Vec2f b) noexcept { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Vec2f operator-(Vec2f a, Vec2f b) noexcept { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Vec2f operator*(Vec2f a, Vec2f b) noexcept { return {a.X * b.X, a.Y * b.Y}; }
    friend constexpr Vec2f operator*(Vec2f a, float s) noexcept { return {a.X * s, a.Y * s}; }
    friend constexpr Vec2f operator*(float s, Vec2f a) noexcept { return {a.X * s, a.Y * s}; }
    friend constexpr Vec2f operator/(Vec2f a, Vec2f b) noexcept { return {a.X / b.X, a.Y / b.Y}; }
    friend constexpr Vec2f operator/(Vec2f a, float s) noexcept {
        const float r = 1.0f / s;
        return {a.X * r, a.Y * r};
    }
    friend constexpr bool operator==(Vec2f a, Vec2f b) noexcept { return a.X == b.X && a.Y == b.Y; }
};

inline constexpr Vec2f Vec2f::Zero{0.0f, 0.0f};
inline constexpr Vec2f Vec2f::One{1.0f, 1.0f};
inline constexpr Vec2f Vec2f::UnitX{1.0f, 0.0f};
inline constexpr Vec2f Vec2f::UnitY{0.0f, 1.0f};

}  // namespace fw
