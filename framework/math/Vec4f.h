/*
 * Defines a four-float vector whose construction, conversions, equality and operators are inline,
 * while the longer operations are only declared here. Many named operations come in pairs: one
 * takes its operands and returns the result, the other, ending in Ref, takes references and writes
 * through result. Transforms multiply by a Matrix4 one vector at a time or over arrays. The
 * constants are declared inside the type and defined after it, because a type cannot hold a
 * constexpr object of itself while it is still incomplete.
 */
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "framework/math/ArrayArg.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

// Both types appear below only in const reference parameters, so a declaration is enough here.
// Code that builds a matrix or a rotation needs the full definition.
struct Matrix4;
struct QuaternionValue;

// A plain quadruple of floats in the layout of Vec4f.
using FloatQuad = std::array<float, 4>;

// Four-component float vector, with the precision rules and operation forms of Vec2f. The rotations
// by a quaternion are declared for symmetry with the other vectors but not offered: they raise
// NotImplementedError.
struct Vec4f {
    // These initializers make the defaulted constructor give (0, 0, 0, 0), so a
    // default-constructed vector equals Zero and holds no indeterminate values.
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 0.0f;

    static const Vec4f Zero;
    static const Vec4f One;
    static const Vec4f UnitX;
    static const Vec4f UnitY;
    static const Vec4f UnitZ;
    static const Vec4f UnitW;

    constexpr Vec4f() noexcept = default;
    // Not explicit, so the braced returns below, such as {xy.X, xy.Y, z, w}, can build their
    // result through it.
    constexpr Vec4f(float x, float y, float z, float w) noexcept : X(x), Y(y), Z(z), W(w) {}
    // Explicit, so a lone float does not turn into a vector unasked: Vec4f(2.0f) gives (2, 2, 2,
    // 2), but v + 2.0f does not compile.
    constexpr explicit Vec4f(float value) noexcept : X(value), Y(value), Z(value), W(value) {}
    // Implicit, like the conversion from a plain quadruple it stands for.
    constexpr Vec4f(const FloatQuad& quad) noexcept : X(quad[0]), Y(quad[1]), Z(quad[2]), W(quad[3]) {}

    // Arguments keep component order: (1, 2) with 3 and 4 gives (1, 2, 3, 4). The choice of w
    // matters under a row-vector transform: 1 adds the matrix's fourth row in full, 0 leaves it
    // out.
    static constexpr Vec4f FromVec2fZW(Vec2f xy, float z, float w) noexcept { return {xy.X, xy.Y, z, w}; }
    static constexpr Vec4f FromVec3fW(Vec3f xyz, float w) noexcept { return {xyz.X, xyz.Y, xyz.Z, w}; }
    static constexpr Vec4f OperatorFromFloatQuad(const FloatQuad& quad) noexcept { return Vec4f(quad); }
    // Inverse of the quadruple constructor: indices 0 to 3 hold X, Y, Z, W, so a round trip gives
    // back the same components.
    constexpr FloatQuad ToFloatQuad() const noexcept { return {X, Y, Z, W}; }
    // The outputs are written one after another, so they should not refer to this vector's own
    // fields: passing v.W as x would overwrite W before the last line reads it.
    constexpr void Deconstruct(float& x, float& y, float& z, float& w) const noexcept {
        x = X;
        y = Y;
        z = Z;
        w = W;
    }

    // Element-wise arithmetic.
    static Vec4f Add(Vec4f a, Vec4f b) noexcept;
    // The const references also bind to temporaries, but result must be an existing vector, whose
    // old value is replaced.
    static void AddRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    static Vec4f Subtract(Vec4f a, Vec4f b) noexcept;
    static void SubtractRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    static Vec4f Multiply(Vec4f a, Vec4f b) noexcept;
    static void MultiplyRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    static Vec4f MultiplyScalar(Vec4f a, float scale) noexcept;
    static void MultiplyScalarRef(const Vec4f& a, float scale, Vec4f& result) noexcept;
    static Vec4f Divide(Vec4f a, Vec4f b) noexcept;
    static void DivideRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    // Multiplies by the single-precision reciprocal of the divisor.
    static Vec4f DivideScalar(Vec4f a, float divisor) noexcept;
    static void DivideScalarRef(const Vec4f& a, float divisor, Vec4f& result) noexcept;
    static Vec4f Negate(Vec4f value) noexcept;
    static void NegateRef(const Vec4f& value, Vec4f& result) noexcept;

    // Products, lengths and distances.
    static float Dot(Vec4f a, Vec4f b) noexcept;
    static void DotRef(const Vec4f& a, const Vec4f& b, float& result) noexcept;
    float Length() const noexcept;
    float LengthSquared() const noexcept;
    static float DistanceSquared(Vec4f a, Vec4f b) noexcept;
    static void DistanceSquaredRef(const Vec4f& a, const Vec4f& b, float& result) noexcept;
    static float Distance(Vec4f a, Vec4f b) noexcept;
    static void DistanceRef(const Vec4f& a, const Vec4f& b, float& result) noexcept;

    // Interpolations, component by component with the ScalarMath formulas.
    static Vec4f Barycentric(Vec4f value1, Vec4f value2, Vec4f value3, float amount1, float amount2) noexcept;
    static void BarycentricRef(const Vec4f& value1, const Vec4f& value2, const Vec4f& value3, float amount1,
                               float amount2, Vec4f& result) noexcept;
    static Vec4f CatmullRom(Vec4f value1, Vec4f value2, Vec4f value3, Vec4f value4, float amount) noexcept;
    static void CatmullRomRef(const Vec4f& value1, const Vec4f& value2, const Vec4f& value3, const Vec4f& value4,
                              float amount, Vec4f& result) noexcept;
    static Vec4f Hermite(Vec4f value1, Vec4f tangent1, Vec4f value2, Vec4f tangent2, float amount) noexcept;
    static void HermiteRef(const Vec4f& value1, const Vec4f& tangent1, const Vec4f& value2, const Vec4f& tangent2,
                           float amount, Vec4f& result) noexcept;
    static Vec4f Lerp(Vec4f value1, Vec4f value2, float amount) noexcept;
    static void LerpRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept;
    static Vec4f LerpWeighted(Vec4f value1, Vec4f value2, float amount) noexcept;
    static void LerpWeightedRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept;
    static Vec4f SmoothStep(Vec4f value1, Vec4f value2, float amount) noexcept;
    static void SmoothStepRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept;

    // Limits and rounding.
    static Vec4f Clamp(Vec4f value, Vec4f min, Vec4f max) noexcept;
    static void ClampRef(const Vec4f& value, const Vec4f& min, const Vec4f& max, Vec4f& result) noexcept;
    static Vec4f Max(Vec4f a, Vec4f b) noexcept;
    static void MaxRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    static Vec4f Min(Vec4f a, Vec4f b) noexcept;
    static void MinRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept;
    static Vec4f Ceiling(Vec4f value) noexcept;
    static void CeilingRef(const Vec4f& value, Vec4f& result) noexcept;
    // The InPlace forms change the vector they are called on, whereas a form taking its argument
    // by value cannot touch the caller's vector.
    void CeilingInPlace() noexcept;
    static Vec4f Floor(Vec4f value) noexcept;
    static void FloorRef(const Vec4f& value, Vec4f& result) noexcept;
    void FloorInPlace() noexcept;
    static Vec4f Round(Vec4f value) noexcept;
    static void RoundRef(const Vec4f& value, Vec4f& result) noexcept;
    void RoundInPlace() noexcept;

    // Normalisation of a zero vector gives NaN components (0 times the infinite reciprocal).
    void Normalize() noexcept;
    // Works on a copy, so the caller's vector keeps its length; Normalize changes the object it is
    // called on.
    static Vec4f Normalized(Vec4f value) noexcept;
    static void NormalizeRef(const Vec4f& value, Vec4f& result) noexcept;

    // Transforms: row vector times matrix. A Vec2f is taken as (x, y, 0, 1), a Vec3f as (x, y, z, 1).
    static Vec4f TransformVec2f(Vec2f value, const Matrix4& matrix) noexcept;
    static void TransformVec2fRef(const Vec2f& value, const Matrix4& matrix, Vec4f& result) noexcept;
    // The implied fourth component of 1 adds the matrix's fourth row, so X of the result is x *
    // M11 + y * M21 + z * M31 + M41. W is part of the result, so a caller that needs a projected
    // point divides by it.
    static Vec4f TransformVec3f(Vec3f value, const Matrix4& matrix) noexcept;
    static void TransformVec3fRef(const Vec3f& value, const Matrix4& matrix, Vec4f& result) noexcept;
    // The value's own W scales the fourth row, so a vector with W of 0 is not moved by a
    // translation.
    static Vec4f Transform(Vec4f value, const Matrix4& matrix) noexcept;
    static void TransformRef(const Vec4f& value, const Matrix4& matrix, Vec4f& result) noexcept;

    // Not offered: each raises NotImplementedError.
    static Vec4f TransformVec2fByQuaternion(Vec2f value, const QuaternionValue& rotation);
    // The quaternion forms lack the noexcept of the matrix forms because they throw; an exception
    // leaving a noexcept function would end the program through std::terminate.
    static void TransformVec2fByQuaternionRef(const Vec2f& value, const QuaternionValue& rotation, Vec4f& result);
    static Vec4f TransformVec3fByQuaternion(Vec3f value, const QuaternionValue& rotation);
    static void TransformVec3fByQuaternionRef(const Vec3f& value, const QuaternionValue& rotation, Vec4f& result);
    static Vec4f TransformByQuaternion(Vec4f value, const QuaternionValue& rotation);
    static void TransformByQuaternionRef(const Vec4f& value, const QuaternionValue& rotation, Vec4f& result);

    // Array transforms check every argument before writing anything: a missing array raises
    // ArgumentNullError, a range past an array's end ArgumentError, a negative start index
    // IndexOutOfRangeError. A length of zero or less writes nothing. The quaternion forms check their
    // arguments, then raise NotImplementedError unless there is nothing to transform.
    static void TransformArrayRange(ArrayArg<const Vec4f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                    ArrayArg<Vec4f> destination, std::int32_t destinationIndex, std::int32_t length);
    static void TransformArrayRangeByQuaternion(ArrayArg<const Vec4f> source, std::int32_t sourceIndex,
                                                const QuaternionValue& rotation, ArrayArg<Vec4f> destination,
                                                std::int32_t destinationIndex, std::int32_t length);
    static void TransformArray(ArrayArg<const Vec4f> source, const Matrix4& matrix, ArrayArg<Vec4f> destination);
    static void TransformArrayByQuaternion(ArrayArg<const Vec4f> source, const QuaternionValue& rotation,
                                           ArrayArg<Vec4f> destination);

    // Identity and text. W leads both the comparison and the hash.
    bool Equals(const Vec4f& other) const noexcept {
        // The order of the tests affects only how soon a mismatch is found; the answer is that of
        // operator==. A NaN component makes a vector unequal even to itself, and 0.0f equals
        // -0.0f.
        return W == other.W && X == other.X && Y == other.Y && Z == other.Z;
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;

    // Operators: element-wise, single precision; equality is exact.
    friend constexpr Vec4f operator-(Vec4f a) noexcept { return {-a.X, -a.Y, -a.Z, -a.W}; }
    // As a friend, it accepts a FloatQuad on either side when the other operand is a Vec4f,
    // through the implicit constructor.
    friend constexpr Vec4f operator+(Vec4f a, Vec4f b) noexcept {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W};
    }
    friend constexpr Vec4f operator-(Vec4f a, Vec4f b) noexcept {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W};
    }
    // Multiplies matching components, which is not a dot product: (1, 2, 3, 4) * (2, 2, 2, 2)
    // gives (2, 4, 6, 8).
    friend constexpr Vec4f operator*(Vec4f a, Vec4f b) noexcept {
        return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W};
    }
    // Both operand orders are spelled out because the explicit float constructor keeps a scalar
    // from becoming a vector for the element-wise form.
    friend constexpr Vec4f operator*(Vec4f a, float s) noexcept { return {a.X * s, a.Y * s, a.Z * s, a.W * s}; }
    friend constexpr Vec4f operator*(float s, Vec4f a) noexcept { return {a.X * s, a.Y * s, a.Z * s, a.W * s}; }
    // Divides each component directly, so x / x is exactly 1 for finite nonzero x. A zero divisor
    // component gives an infinity, or NaN for 0 / 0, in that component alone.
    friend constexpr Vec4f operator/(Vec4f a, Vec4f b) noexcept {
        return {a.X / b.X, a.Y / b.Y, a.Z / b.Z, a.W / b.W};
    }
    friend constexpr Vec4f operator/(Vec4f a, float s) noexcept {
        // One division and four products round twice, so the last bit can differ from a true
        // division: 41 / 41 comes out just below 1 here, but exactly 1 in the element-wise form. A
        // zero s makes r infinite, which turns zero components into NaN.
        const float r = 1.0f / s;
        return {a.X * r, a.Y * r, a.Z * r, a.W * r};
    }
    // Exact comparison with no tolerance, so results reached by different roundings may differ. In
    // C++20 the compiler also derives != from this operator.
    friend constexpr bool operator==(Vec4f a, Vec4f b) noexcept {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W;
    }
};

// Being inline, each constant is one object shared by all the sources that include the header;
// constexpr makes it usable in constant expressions from here on.
inline constexpr Vec4f Vec4f::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4f Vec4f::One{1.0f, 1.0f, 1.0f, 1.0f};
// The unit vectors pick out matrix rows under a row-vector transform: UnitX times a matrix gives
// its first row, UnitW its fourth.
inline constexpr Vec4f Vec4f::UnitX{1.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4f Vec4f::UnitY{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Vec4f Vec4f::UnitZ{0.0f, 0.0f, 1.0f, 0.0f};
inline constexpr Vec4f Vec4f::UnitW{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace fw
