/*
 * Defines a three-component float vector as a plain value type, with small constexpr members and
 * operators written inline and the longer operations declared as static functions. Many operations
 * come in two forms: one takes its vectors by value and returns the answer, and the one ending in
 * Ref takes references and writes into a result the caller supplies. Instance methods either read
 * this vector or change it in place, and the array transforms run one matrix or quaternion over a
 * stretch of vectors. The named directions and axes are shared constants, fixed at compile time.
 * There is no other shared state, so calls need no set order.
 */
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "framework/math/ArrayArg.h"
#include "framework/math/Vec2f.h"

namespace fw {

// Forward declarations are enough, since both types appear below only as reference parameters.
// This keeps their headers out of the files that include this one.
struct Matrix4;
struct QuaternionValue;

// A plain triple of floats in the layout of Vec3f.
using FloatTriple = std::array<float, 3>;

// Three-component float vector, with the precision rules and operation forms of Vec2f.
struct Vec3f {
    // The zero initialisers make a default-constructed vector equal to Zero. The order X, Y, Z
    // matches indices 0, 1, 2 of FloatTriple in the conversions.
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    // Only declared here, because Vec3f is still incomplete inside its own body and a constexpr
    // member of that type can't be defined yet. The values follow the class.
    static const Vec3f Zero;
    static const Vec3f One;
    static const Vec3f UnitX;
    static const Vec3f UnitY;
    static const Vec3f UnitZ;
    static const Vec3f Up;
    static const Vec3f Down;
    static const Vec3f Right;
    static const Vec3f Left;
    // Forward is -Z: a right-handed frame with Y up.
    static const Vec3f Forward;
    static const Vec3f Backward;

    constexpr Vec3f() noexcept = default;
    // Not explicit, so the operators below can return a braced list of three floats.
    constexpr Vec3f(float x, float y, float z) noexcept : X(x), Y(y), Z(z) {}
    // Explicit, so a scalar never turns into a vector unnoticed: v + 1.0f does not compile, while
    // v + Vec3f(1.0f) adds 1 to the three components.
    constexpr explicit Vec3f(float value) noexcept : X(value), Y(value), Z(value) {}
    constexpr Vec3f(Vec2f xy, float z) noexcept : X(xy.X), Y(xy.Y), Z(z) {}
    // Implicit, like the conversion from a plain triple it stands for.
    constexpr Vec3f(const FloatTriple& triple) noexcept : X(triple[0]), Y(triple[1]), Z(triple[2]) {}

    static constexpr Vec3f OperatorFromFloatTriple(const FloatTriple& triple) noexcept { return Vec3f(triple); }
    constexpr FloatTriple ToFloatTriple() const noexcept { return {X, Y, Z}; }
    // The outputs are written one after another, so they must not refer to this vector's own
    // fields. With v = (1, 2, 3), v.Deconstruct(v.Y, v.X, v.Z) sets Y to 1 first and then copies
    // that 1 into X, leaving (1, 1, 3) instead of a swap.
    constexpr void Deconstruct(float& x, float& y, float& z) const noexcept {
        x = X;
        y = Y;
        z = Z;
    }

    // Element-wise arithmetic.
    static Vec3f Add(Vec3f a, Vec3f b) noexcept;
    static void AddRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    static Vec3f Subtract(Vec3f a, Vec3f b) noexcept;
    static void SubtractRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    static Vec3f Multiply(Vec3f a, Vec3f b) noexcept;
    static void MultiplyRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    static Vec3f MultiplyScalar(Vec3f a, float scale) noexcept;
    static void MultiplyScalarRef(const Vec3f& a, float scale, Vec3f& result) noexcept;
    static Vec3f Divide(Vec3f a, Vec3f b) noexcept;
    static void DivideRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    // Multiplies by the single-precision reciprocal of the divisor.
    static Vec3f DivideScalar(Vec3f a, float divisor) noexcept;
    static void DivideScalarRef(const Vec3f& a, float divisor, Vec3f& result) noexcept;
    static Vec3f Negate(Vec3f value) noexcept;
    static void NegateRef(const Vec3f& value, Vec3f& result) noexcept;

    // Products, lengths and distances.
    static float Dot(Vec3f a, Vec3f b) noexcept;
    static void DotRef(const Vec3f& a, const Vec3f& b, float& result) noexcept;
    static Vec3f Cross(Vec3f a, Vec3f b) noexcept;
    static void CrossRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    float Length() const noexcept;
    float LengthSquared() const noexcept;
    static float DistanceSquared(Vec3f a, Vec3f b) noexcept;
    static void DistanceSquaredRef(const Vec3f& a, const Vec3f& b, float& result) noexcept;
    static float Distance(Vec3f a, Vec3f b) noexcept;
    static void DistanceRef(const Vec3f& a, const Vec3f& b, float& result) noexcept;

    // Interpolations, component by component with the ScalarMath formulas.
    static Vec3f Barycentric(Vec3f value1, Vec3f value2, Vec3f value3, float amount1, float amount2) noexcept;
    static void BarycentricRef(const Vec3f& value1, const Vec3f& value2, const Vec3f& value3, float amount1,
                               float amount2, Vec3f& result) noexcept;
    static Vec3f CatmullRom(Vec3f value1, Vec3f value2, Vec3f value3, Vec3f value4, float amount) noexcept;
    static void CatmullRomRef(const Vec3f& value1, const Vec3f& value2, const Vec3f& value3, const Vec3f& value4,
                              float amount, Vec3f& result) noexcept;
    static Vec3f Hermite(Vec3f value1, Vec3f tangent1, Vec3f value2, Vec3f tangent2, float amount) noexcept;
    // Each end value is followed by its own tangent. The four parameters share one type, so a call
    // with value2 and tangent1 exchanged still compiles.
    static void HermiteRef(const Vec3f& value1, const Vec3f& tangent1, const Vec3f& value2, const Vec3f& tangent2,
                           float amount, Vec3f& result) noexcept;
    static Vec3f Lerp(Vec3f value1, Vec3f value2, float amount) noexcept;
    static void LerpRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept;
    static Vec3f LerpWeighted(Vec3f value1, Vec3f value2, float amount) noexcept;
    static void LerpWeightedRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept;
    static Vec3f SmoothStep(Vec3f value1, Vec3f value2, float amount) noexcept;
    static void SmoothStepRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept;

    // Limits and rounding.
    static Vec3f Clamp(Vec3f value, Vec3f min, Vec3f max) noexcept;
    static void ClampRef(const Vec3f& value, const Vec3f& min, const Vec3f& max, Vec3f& result) noexcept;
    static Vec3f Max(Vec3f a, Vec3f b) noexcept;
    static void MaxRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    static Vec3f Min(Vec3f a, Vec3f b) noexcept;
    static void MinRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept;
    static Vec3f Ceiling(Vec3f value) noexcept;
    static void CeilingRef(const Vec3f& value, Vec3f& result) noexcept;
    // Non-const, so it can't be called on constants such as Zero or Up; use the static forms for
    // those.
    void CeilingInPlace() noexcept;
    static Vec3f Floor(Vec3f value) noexcept;
    static void FloorRef(const Vec3f& value, Vec3f& result) noexcept;
    void FloorInPlace() noexcept;
    static Vec3f Round(Vec3f value) noexcept;
    static void RoundRef(const Vec3f& value, Vec3f& result) noexcept;
    void RoundInPlace() noexcept;

    // Normalisation of a zero vector gives NaN components (0 times the infinite reciprocal).
    void Normalize() noexcept;
    // The argument is a copy, so the caller's vector keeps its length.
    static Vec3f Normalized(Vec3f value) noexcept;
    static void NormalizeRef(const Vec3f& value, Vec3f& result) noexcept;
    // The normal is used as given, without normalising it.
    static Vec3f Reflect(Vec3f vector, Vec3f normal) noexcept;
    static void ReflectRef(const Vec3f& vector, const Vec3f& normal, Vec3f& result) noexcept;

    // Transforms: row vector times matrix; positions take the translation, normals do not.
    static Vec3f Transform(Vec3f position, const Matrix4& matrix) noexcept;
    // The result has three components, so a fourth one produced by a projection matrix is not
    // returned. Vec4f::TransformVec3f does return it.
    static void TransformRef(const Vec3f& position, const Matrix4& matrix, Vec3f& result) noexcept;
    static Vec3f TransformNormal(Vec3f normal, const Matrix4& matrix) noexcept;
    static void TransformNormalRef(const Vec3f& normal, const Matrix4& matrix, Vec3f& result) noexcept;
    static Vec3f TransformByQuaternion(Vec3f value, const QuaternionValue& rotation) noexcept;
    static void TransformByQuaternionRef(const Vec3f& value, const QuaternionValue& rotation, Vec3f& result) noexcept;

    // Array transforms check every argument before writing anything: a missing array raises
    // ArgumentNullError, a range past an array's end ArgumentError, a negative start index
    // IndexOutOfRangeError. A length of zero or less writes nothing.
    static void TransformArrayRange(ArrayArg<const Vec3f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                    ArrayArg<Vec3f> destination, std::int32_t destinationIndex, std::int32_t length);
    // The array forms are not noexcept, unlike the single-vector transforms, because their
    // argument checks raise errors. The const element type marks the source as read-only.
    static void TransformArrayRangeByQuaternion(ArrayArg<const Vec3f> source, std::int32_t sourceIndex,
                                                const QuaternionValue& rotation, ArrayArg<Vec3f> destination,
                                                std::int32_t destinationIndex, std::int32_t length);
    static void TransformNormalArrayRange(ArrayArg<const Vec3f> source, std::int32_t sourceIndex,
                                          const Matrix4& matrix, ArrayArg<Vec3f> destination,
                                          std::int32_t destinationIndex, std::int32_t length);
    static void TransformArray(ArrayArg<const Vec3f> source, const Matrix4& matrix, ArrayArg<Vec3f> destination);
    static void TransformArrayByQuaternion(ArrayArg<const Vec3f> source, const QuaternionValue& rotation,
                                           ArrayArg<Vec3f> destination);
    static void TransformNormalArray(ArrayArg<const Vec3f> source, const Matrix4& matrix,
                                     ArrayArg<Vec3f> destination);

    // Identity and text.
    bool Equals(const Vec3f& other) const noexcept { return X == other.X && Y == other.Y && Z == other.Z; }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;

    // Operators: element-wise, single precision; equality is exact.
    friend constexpr Vec3f operator-(Vec3f a) noexcept { return {-a.X, -a.Y, -a.Z}; }
    // A friend rather than a member, so the left operand can convert too: a FloatTriple plus a
    // Vec3f works in either order.
    friend constexpr Vec3f operator+(Vec3f a, Vec3f b) noexcept { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr Vec3f operator-(Vec3f a, Vec3f b) noexcept { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    // Neither a dot nor a cross product: (1, 2, 3) * (4, 5, 6) gives (4, 10, 18).
    friend constexpr Vec3f operator*(Vec3f a, Vec3f b) noexcept { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    friend constexpr Vec3f operator*(Vec3f a, float s) noexcept { return {a.X * s, a.Y * s, a.Z * s}; }
    friend constexpr Vec3f operator*(float s, Vec3f a) noexcept { return {a.X * s, a.Y * s, a.Z * s}; }
    // Zero divisors are not checked. Under IEEE rules 1 / 0 gives infinity and 0 / 0 gives NaN,
    // each in its own component.
    friend constexpr Vec3f operator/(Vec3f a, Vec3f b) noexcept { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z}; }
    friend constexpr Vec3f operator/(Vec3f a, float s) noexcept {
        // One division serves three multiplications: for s = 4, r is 0.25 and (2, 4, 8) becomes
        // (0.5, 1, 2). Rounding happens twice, so the last bit can differ from dividing each
        // component, and a tiny s such as 1e-39f makes r infinite.
        const float r = 1.0f / s;
        return {a.X * r, a.Y * r, a.Z * r};
    }
    // Compares as floats, not as bits: 0.0f equals -0.0f, and a vector holding a NaN is unequal
    // even to itself.
    friend constexpr bool operator==(Vec3f a, Vec3f b) noexcept { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
};

// Inline lets the header be included in many source files with one shared object per constant.
// Being constexpr, the values exist before dynamic initialisation, so other static objects can use
// them while they are set up.
inline constexpr Vec3f Vec3f::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3f Vec3f::One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3f Vec3f::UnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vec3f Vec3f::UnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vec3f Vec3f::UnitZ{0.0f, 0.0f, 1.0f};
inline constexpr Vec3f Vec3f::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3f Vec3f::Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3f Vec3f::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3f Vec3f::Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3f Vec3f::Forward{0.0f, 0.0f, -1.0f};
// Fits the right-handed frame: Right cross Up, (1, 0, 0) x (0, 1, 0), is (0, 0, 1), which points
// backward.
inline constexpr Vec3f Vec3f::Backward{0.0f, 0.0f, 1.0f};

}  // namespace fw
