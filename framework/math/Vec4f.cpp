/*
 * Implements the arithmetic, interpolation, rounding, transforms, hashing and text of a
 * four-component float vector. Sums of products are worked out in double and narrowed to float
 * once at the end, while the interpolations, limits and rounding hand each component to ScalarMath
 * or FloatMath. The Ref functions reuse the same operators or by-value functions, so both forms
 * give the same numbers. Single and array transforms by a matrix share one helper for the same
 * reason. Rotation by a quaternion is refused with an error, though the array versions check their
 * arguments first and accept an empty job.
 */
#include "framework/math/Vec4f.h"

#include <cmath>

#include "framework/base/Errors.h"
#include "framework/math/FloatHash.h"
#include "framework/math/Precision.h"
#include "framework/math/FloatMath.h"
#include "framework/math/FloatText.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/ScalarMath.h"

namespace fw {

namespace {

using precision::Wide;
using precision::Narrow;

// Row vector times matrix: each result component is the dot product of v with one column. With w =
// 1 the fourth row is added in full, with w = 0 it drops out. For an identity matrix with M41 =
// 10, (1, 2, 3, 1) gives X = 11 and (1, 2, 3, 0) gives X = 1.
Vec4f TransformFull(const Vec4f& v, const Matrix4& m) noexcept {
    // Widening here makes the products and sums below double arithmetic, with one rounding to
    // float per component.
    const double x = v.X, y = v.Y, z = v.Z, w = v.W;
    // The brackets fix the order of addition. Floating-point sums depend on grouping, so
    // rearranging them can change the last bit.
    return {Narrow(((x * m.M11 + y * m.M21) + z * m.M31) + w * m.M41),
            Narrow(((x * m.M12 + y * m.M22) + z * m.M32) + w * m.M42),
            Narrow(((x * m.M13 + y * m.M23) + z * m.M33) + w * m.M43),
            Narrow(((x * m.M14 + y * m.M24) + z * m.M34) + w * m.M44)};
}

// The noreturn mark lets callers that promise a Vec4f end in this call without a return statement.
[[noreturn]] void ThrowNoQuaternionRotation() {
    throw NotImplementedError("rotating a four-component vector by a quaternion is not offered");
}

}  // namespace

// The named arithmetic goes through the operators, so a named call and the matching operator can't
// drift apart.
Vec4f Vec4f::Add(Vec4f a, Vec4f b) noexcept { return a + b; }
// The sum is complete before it is assigned, so result may be the same object as a or b.
void Vec4f::AddRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = a + b; }
Vec4f Vec4f::Subtract(Vec4f a, Vec4f b) noexcept { return a - b; }
void Vec4f::SubtractRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = a - b; }
Vec4f Vec4f::Multiply(Vec4f a, Vec4f b) noexcept { return a * b; }
void Vec4f::MultiplyRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = a * b; }
Vec4f Vec4f::MultiplyScalar(Vec4f a, float scale) noexcept { return a * scale; }
void Vec4f::MultiplyScalarRef(const Vec4f& a, float scale, Vec4f& result) noexcept { result = a * scale; }
Vec4f Vec4f::Divide(Vec4f a, Vec4f b) noexcept { return a / b; }
void Vec4f::DivideRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = a / b; }
Vec4f Vec4f::DivideScalar(Vec4f a, float divisor) noexcept { return a / divisor; }
void Vec4f::DivideScalarRef(const Vec4f& a, float divisor, Vec4f& result) noexcept { result = a / divisor; }
Vec4f Vec4f::Negate(Vec4f value) noexcept { return -value; }
void Vec4f::NegateRef(const Vec4f& value, Vec4f& result) noexcept { result = -value; }

// Widening the first factor makes each product double. For (1e30, 1e30, 0, 0) and (1e30, -1e30, 0,
// 0) the products 1e60 and -1e60 cancel to 0, where float products would overflow and give NaN.
float Vec4f::Dot(Vec4f a, Vec4f b) noexcept {
    return Narrow(((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z) + Wide(a.W) * b.W);
}
void Vec4f::DotRef(const Vec4f& a, const Vec4f& b, float& result) noexcept { result = Dot(a, b); }

// The root is taken of the squared length after it was narrowed, so the range of float limits the
// square, not just the length. For (2, 4, 5, 6) the square is 4 + 16 + 25 + 36 = 81 and the length
// 9.
float Vec4f::Length() const noexcept { return FloatMath::Sqrt(LengthSquared()); }

float Vec4f::LengthSquared() const noexcept {
    return Narrow(((Wide(X) * X + Wide(Y) * Y) + Wide(Z) * Z) + Wide(W) * W);
}

float Vec4f::DistanceSquared(Vec4f a, Vec4f b) noexcept {
    // Subtracting in double keeps digits that float would lose: 16777216 - 0.5 stays 16777215.5
    // here, but rounds back to 16777216 in float.
    const double dx = Wide(a.X) - b.X;
    const double dy = Wide(a.Y) - b.Y;
    const double dz = Wide(a.Z) - b.Z;
    const double dw = Wide(a.W) - b.W;
    return Narrow(((dx * dx + dy * dy) + dz * dz) + dw * dw);
}
void Vec4f::DistanceSquaredRef(const Vec4f& a, const Vec4f& b, float& result) noexcept {
    result = DistanceSquared(a, b);
}
// Like Length, this takes the root of an already narrowed value. To compare two distances,
// DistanceSquared saves the root.
float Vec4f::Distance(Vec4f a, Vec4f b) noexcept { return FloatMath::Sqrt(DistanceSquared(a, b)); }
void Vec4f::DistanceRef(const Vec4f& a, const Vec4f& b, float& result) noexcept { result = Distance(a, b); }

// The same two amounts apply to the four components, which don't influence one another.
Vec4f Vec4f::Barycentric(Vec4f value1, Vec4f value2, Vec4f value3, float amount1, float amount2) noexcept {
    return {ScalarMath::Barycentric(value1.X, value2.X, value3.X, amount1, amount2),
            ScalarMath::Barycentric(value1.Y, value2.Y, value3.Y, amount1, amount2),
            ScalarMath::Barycentric(value1.Z, value2.Z, value3.Z, amount1, amount2),
            ScalarMath::Barycentric(value1.W, value2.W, value3.W, amount1, amount2)};
}
void Vec4f::BarycentricRef(const Vec4f& value1, const Vec4f& value2, const Vec4f& value3, float amount1,
                           float amount2, Vec4f& result) noexcept {
    // The inputs are copied into the by-value call and the assignment comes last, so result may
    // alias an input. The other interpolation Ref functions work the same way.
    result = Barycentric(value1, value2, value3, amount1, amount2);
}

Vec4f Vec4f::CatmullRom(Vec4f value1, Vec4f value2, Vec4f value3, Vec4f value4, float amount) noexcept {
    return {ScalarMath::CatmullRom(value1.X, value2.X, value3.X, value4.X, amount),
            ScalarMath::CatmullRom(value1.Y, value2.Y, value3.Y, value4.Y, amount),
            ScalarMath::CatmullRom(value1.Z, value2.Z, value3.Z, value4.Z, amount),
            ScalarMath::CatmullRom(value1.W, value2.W, value3.W, value4.W, amount)};
}
void Vec4f::CatmullRomRef(const Vec4f& value1, const Vec4f& value2, const Vec4f& value3, const Vec4f& value4,
                          float amount, Vec4f& result) noexcept {
    result = CatmullRom(value1, value2, value3, value4, amount);
}

// Values and tangents alternate, and the order is kept in the ScalarMath calls. A mix-up would
// still compile, since they are all floats there.
Vec4f Vec4f::Hermite(Vec4f value1, Vec4f tangent1, Vec4f value2, Vec4f tangent2, float amount) noexcept {
    return {ScalarMath::Hermite(value1.X, tangent1.X, value2.X, tangent2.X, amount),
            ScalarMath::Hermite(value1.Y, tangent1.Y, value2.Y, tangent2.Y, amount),
            ScalarMath::Hermite(value1.Z, tangent1.Z, value2.Z, tangent2.Z, amount),
            ScalarMath::Hermite(value1.W, tangent1.W, value2.W, tangent2.W, amount)};
}
void Vec4f::HermiteRef(const Vec4f& value1, const Vec4f& tangent1, const Vec4f& value2, const Vec4f& tangent2,
                       float amount, Vec4f& result) noexcept {
    result = Hermite(value1, tangent1, value2, tangent2, amount);
}

Vec4f Vec4f::Lerp(Vec4f value1, Vec4f value2, float amount) noexcept {
    return {ScalarMath::Lerp(value1.X, value2.X, amount), ScalarMath::Lerp(value1.Y, value2.Y, amount),
            ScalarMath::Lerp(value1.Z, value2.Z, amount), ScalarMath::Lerp(value1.W, value2.W, amount)};
}
void Vec4f::LerpRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept {
    result = Lerp(value1, value2, amount);
}

// Takes the same arguments as Lerp and differs only in the ScalarMath formula it calls, so choose
// between them by that formula.
Vec4f Vec4f::LerpWeighted(Vec4f value1, Vec4f value2, float amount) noexcept {
    return {ScalarMath::LerpWeighted(value1.X, value2.X, amount), ScalarMath::LerpWeighted(value1.Y, value2.Y, amount),
            ScalarMath::LerpWeighted(value1.Z, value2.Z, amount), ScalarMath::LerpWeighted(value1.W, value2.W, amount)};
}
void Vec4f::LerpWeightedRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept {
    result = LerpWeighted(value1, value2, amount);
}

// The amount is passed on unchanged; this function does not limit it.
Vec4f Vec4f::SmoothStep(Vec4f value1, Vec4f value2, float amount) noexcept {
    return {ScalarMath::SmoothStep(value1.X, value2.X, amount), ScalarMath::SmoothStep(value1.Y, value2.Y, amount),
            ScalarMath::SmoothStep(value1.Z, value2.Z, amount), ScalarMath::SmoothStep(value1.W, value2.W, amount)};
}
void Vec4f::SmoothStepRef(const Vec4f& value1, const Vec4f& value2, float amount, Vec4f& result) noexcept {
    result = SmoothStep(value1, value2, amount);
}

// Each component has its own limits, so min and max describe a box, not a range of lengths.
Vec4f Vec4f::Clamp(Vec4f value, Vec4f min, Vec4f max) noexcept {
    return {ScalarMath::Clamp(value.X, min.X, max.X), ScalarMath::Clamp(value.Y, min.Y, max.Y),
            ScalarMath::Clamp(value.Z, min.Z, max.Z), ScalarMath::Clamp(value.W, min.W, max.W)};
}
void Vec4f::ClampRef(const Vec4f& value, const Vec4f& min, const Vec4f& max, Vec4f& result) noexcept {
    result = Clamp(value, min, max);
}
// The result can mix both inputs: (1, 9, 0, 0) and (5, 2, 0, 0) give (5, 9, 0, 0).
Vec4f Vec4f::Max(Vec4f a, Vec4f b) noexcept {
    return {ScalarMath::Max(a.X, b.X), ScalarMath::Max(a.Y, b.Y), ScalarMath::Max(a.Z, b.Z),
            ScalarMath::Max(a.W, b.W)};
}
void Vec4f::MaxRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = Max(a, b); }
Vec4f Vec4f::Min(Vec4f a, Vec4f b) noexcept {
    return {ScalarMath::Min(a.X, b.X), ScalarMath::Min(a.Y, b.Y), ScalarMath::Min(a.Z, b.Z),
            ScalarMath::Min(a.W, b.W)};
}
void Vec4f::MinRef(const Vec4f& a, const Vec4f& b, Vec4f& result) noexcept { result = Min(a, b); }

Vec4f Vec4f::Ceiling(Vec4f value) noexcept {
    return {FloatMath::Ceiling(value.X), FloatMath::Ceiling(value.Y), FloatMath::Ceiling(value.Z),
            FloatMath::Ceiling(value.W)};
}
void Vec4f::CeilingRef(const Vec4f& value, Vec4f& result) noexcept { result = Ceiling(value); }
// Ceiling works on a copy of this vector, which is overwritten once the four results are ready.
void Vec4f::CeilingInPlace() noexcept { *this = Ceiling(*this); }
Vec4f Vec4f::Floor(Vec4f value) noexcept {
    return {FloatMath::Floor(value.X), FloatMath::Floor(value.Y), FloatMath::Floor(value.Z),
            FloatMath::Floor(value.W)};
}
void Vec4f::FloorRef(const Vec4f& value, Vec4f& result) noexcept { result = Floor(value); }
void Vec4f::FloorInPlace() noexcept { *this = Floor(*this); }
// How a half is rounded is left to FloatMath::Round.
Vec4f Vec4f::Round(Vec4f value) noexcept {
    return {FloatMath::Round(value.X), FloatMath::Round(value.Y), FloatMath::Round(value.Z),
            FloatMath::Round(value.W)};
}
void Vec4f::RoundRef(const Vec4f& value, Vec4f& result) noexcept { result = Round(value); }
void Vec4f::RoundInPlace() noexcept { *this = Round(*this); }

void Vec4f::Normalize() noexcept {
    // Taken once, before a component changes, because Length reads the four fields that the next
    // lines scale. A zero vector makes r infinite, and 0 times infinity leaves NaN in each field.
    const float r = 1.0f / Length();
    X *= r;
    Y *= r;
    Z *= r;
    W *= r;
}
Vec4f Vec4f::Normalized(Vec4f value) noexcept {
    // Scales the by-value parameter, so the caller's vector is untouched.
    value.Normalize();
    return value;
}
void Vec4f::NormalizeRef(const Vec4f& value, Vec4f& result) noexcept { result = Normalized(value); }

// The shorter inputs are not widened to (x, y, 0, 1) and sent through TransformFull: the missing
// terms are left out of the sums rather than added as products with 0 and 1, which keeps -0 and
// infinities as the shorter formulas give them.
Vec4f Vec4f::TransformVec2f(Vec2f value, const Matrix4& m) noexcept {
    // Widened so that the fourth-row terms, which have no factor here, are also added in double.
    const double x = value.X, y = value.Y;
    // Acts as if z were 0 and w were 1. A matrix that only moves by (10, 20, 0) takes (2, 3) to
    // (12, 23, 0, 1).
    return {Narrow((x * m.M11 + y * m.M21) + m.M41), Narrow((x * m.M12 + y * m.M22) + m.M42),
            Narrow((x * m.M13 + y * m.M23) + m.M43), Narrow((x * m.M14 + y * m.M24) + m.M44)};
}
void Vec4f::TransformVec2fRef(const Vec2f& value, const Matrix4& matrix, Vec4f& result) noexcept {
    result = TransformVec2f(value, matrix);
}

Vec4f Vec4f::TransformVec3f(Vec3f value, const Matrix4& m) noexcept {
    const double x = value.X, y = value.Y, z = value.Z;
    // Here w counts as 1. The fourth column goes into W and nothing is divided by it, so after a
    // projection the caller still has to do that division.
    return {Narrow(((x * m.M11 + y * m.M21) + z * m.M31) + m.M41),
            Narrow(((x * m.M12 + y * m.M22) + z * m.M32) + m.M42),
            Narrow(((x * m.M13 + y * m.M23) + z * m.M33) + m.M43),
            Narrow(((x * m.M14 + y * m.M24) + z * m.M34) + m.M44)};
}
void Vec4f::TransformVec3fRef(const Vec3f& value, const Matrix4& matrix, Vec4f& result) noexcept {
    result = TransformVec3f(value, matrix);
}

Vec4f Vec4f::Transform(Vec4f value, const Matrix4& matrix) noexcept { return TransformFull(value, matrix); }
void Vec4f::TransformRef(const Vec4f& value, const Matrix4& matrix, Vec4f& result) noexcept {
    result = TransformFull(value, matrix);
}

// The parameters are unnamed because they are not used: the call throws whatever it is given.
Vec4f Vec4f::TransformVec2fByQuaternion(Vec2f, const QuaternionValue&) { ThrowNoQuaternionRotation(); }
void Vec4f::TransformVec2fByQuaternionRef(const Vec2f&, const QuaternionValue&, Vec4f&) {
    ThrowNoQuaternionRotation();
}
Vec4f Vec4f::TransformVec3fByQuaternion(Vec3f, const QuaternionValue&) { ThrowNoQuaternionRotation(); }
void Vec4f::TransformVec3fByQuaternionRef(const Vec3f&, const QuaternionValue&, Vec4f&) {
    ThrowNoQuaternionRotation();
}
Vec4f Vec4f::TransformByQuaternion(Vec4f, const QuaternionValue&) { ThrowNoQuaternionRotation(); }
void Vec4f::TransformByQuaternionRef(const Vec4f&, const QuaternionValue&, Vec4f&) { ThrowNoQuaternionRotation(); }

void Vec4f::TransformArrayRange(ArrayArg<const Vec4f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                ArrayArg<Vec4f> destination, std::int32_t destinationIndex, std::int32_t length) {
    // The lambda holds the matrix by reference and uses the same helper as Transform, so an
    // element comes out just as in a single call.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&matrix](const Vec4f& v) { return TransformFull(v, matrix); });
}

void Vec4f::TransformArrayRangeByQuaternion(ArrayArg<const Vec4f> source, std::int32_t sourceIndex,
                                            const QuaternionValue&, ArrayArg<Vec4f> destination,
                                            std::int32_t destinationIndex, std::int32_t length) {
    // The checks run first, so bad arguments are reported as such and not hidden by the
    // unsupported-rotation error. A missing array is passed with size 0, which avoids reading
    // through an empty argument.
    detail::CheckArrayRange(source.has_value(), source ? source->size() : 0, sourceIndex, destination.has_value(),
                            destination ? destination->size() : 0, destinationIndex, length);
    // With a length of zero or less there is nothing to rotate, so the call returns normally.
    if (length > 0) {
        ThrowNoQuaternionRotation();
    }
}

void Vec4f::TransformArray(ArrayArg<const Vec4f> source, const Matrix4& matrix, ArrayArg<Vec4f> destination) {
    detail::TransformWhole(source, destination, [&matrix](const Vec4f& v) { return TransformFull(v, matrix); });
}

void Vec4f::TransformArrayByQuaternion(ArrayArg<const Vec4f> source, const QuaternionValue&,
                                       ArrayArg<Vec4f> destination) {
    detail::CheckWholeArray(source.has_value(), source ? source->size() : 0, destination.has_value(),
                            destination ? destination->size() : 0);
    // Reading through source relies on the check above not returning when the array is missing. An
    // empty source returns without an error.
    if (!source->empty()) {
        ThrowNoQuaternionRotation();
    }
}

bool Vec4f::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast gives null for an empty any or another type, such as a Vec3f.
    // The reference form would throw, and in a noexcept function that ends the program.
    const Vec4f* value = std::any_cast<Vec4f>(&other);
    // The null test must stay on the left, as it guards the dereference.
    return value != nullptr && *this == *value;
}

std::int32_t Vec4f::GetHashCode() const noexcept {
    // W seeds the hash and X, Y and Z are folded in after it. This is not the field order, and
    // changing it can change the hash codes.
    std::int32_t h = HashFloat(W);
    h = HashCombine397(h, HashFloat(X));
    h = HashCombine397(h, HashFloat(Y));
    return HashCombine397(h, HashFloat(Z));
}

std::string Vec4f::ToString() const {
    // The labels and braces are fixed text, and FloatText decides how each number looks.
    return "{X:" + FloatText(X) + " Y:" + FloatText(Y) + " Z:" + FloatText(Z) + " W:" + FloatText(W) + "}";
}

std::string Vec4f::DebugText() const {
    // Same numbers and order as ToString, but with single spaces and no labels.
    return FloatText(X) + " " + FloatText(Y) + " " + FloatText(Z) + " " + FloatText(W);
}

}  // namespace fw
