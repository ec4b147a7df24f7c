/*
 * Carries out the arithmetic, measuring, interpolation, rounding and transform operations of a
 * two-component float vector. Single, by-reference and array transforms all end in the same three
 * local helpers, so one vector gives the same result by whichever route it is transformed.
 * Interpolations and limits hand each component to ScalarMath with the same amount. Lengths build
 * on one another: LengthSquared feeds Length, which feeds Normalize. The by-reference forms finish
 * the whole result before they assign it.
 */
#include "framework/math/Vec2f.h"

#include <cmath>

#include "framework/base/FloatConvert.h"
#include "framework/math/FloatHash.h"
#include "framework/math/IntPoint2.h"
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

// Treats the vector as the row (X, Y, 0, 1): the third matrix row drops out and the fourth is
// added as the translation. With an identity matrix whose M41 is 5, (1, 2) becomes (6, 2). No
// division by a fourth component follows.
Vec2f TransformPosition(const Vec2f& v, const Matrix4& m) noexcept {
    return {Narrow((Wide(v.X) * m.M11 + Wide(v.Y) * m.M21) + m.M41),
            Narrow((Wide(v.X) * m.M12 + Wide(v.Y) * m.M22) + m.M42)};
}

// The vector counts as (X, Y, 0, 0) here, so M41 and M42 play no part. Scaling in the matrix still
// applies, so a unit vector may come out with another length.
Vec2f TransformDirection(const Vec2f& v, const Matrix4& m) noexcept {
    return {Narrow(Wide(v.X) * m.M11 + Wide(v.Y) * m.M21), Narrow(Wide(v.X) * m.M12 + Wide(v.Y) * m.M22)};
}

// Applies the upper-left 2x2 part of the quaternion's rotation matrix to a vector with Z = 0 and
// drops the resulting Z. The formula is a pure rotation only for a unit quaternion; nothing here
// normalises it. A zero quaternion leaves the vector unchanged, because both diagonal factors are
// then 1.
Vec2f Rotate(const Vec2f& v, const QuaternionValue& q) noexcept {
    const float x2 = q.X + q.X;
    const float y2 = q.Y + q.Y;
    const float z2 = q.Z + q.Z;
    const double xx = x2 * q.X;
    const double xy = y2 * q.X;
    const double wz = z2 * q.W;
    const double yy = y2 * q.Y;
    const double zz = z2 * q.Z;
    // For a quarter turn about Z, q.Z and q.W are about 0.7071, so zz and wz are about 1 and the
    // rest 0. The vector (1, 0) then gives X = 0 and Y = 1, up to rounding.
    return {Narrow(((1.0 - yy) - zz) * v.X + (xy - wz) * v.Y), Narrow((xy + wz) * v.X + ((1.0 - xx) - zz) * v.Y)};
}

}  // namespace

IntPoint2 Vec2f::ToIntPoint2() const noexcept {
    // A plain cast is undefined in C++ for NaN or a value outside the 32-bit range, so both
    // components go through TruncateTo.
    return IntPoint2{TruncateTo<std::int32_t>(X), TruncateTo<std::int32_t>(Y)};
}

Vec2f Vec2f::Add(Vec2f a, Vec2f b) noexcept { return a + b; }
// The operators take their operands by value and return a new vector, so both components are read
// before result changes. AddRef(a, b, a) therefore works, and so do the other arithmetic forms
// below.
void Vec2f::AddRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = a + b; }
Vec2f Vec2f::Subtract(Vec2f a, Vec2f b) noexcept { return a - b; }
void Vec2f::SubtractRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = a - b; }
Vec2f Vec2f::Multiply(Vec2f a, Vec2f b) noexcept { return a * b; }
void Vec2f::MultiplyRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = a * b; }
Vec2f Vec2f::MultiplyScalar(Vec2f a, float scale) noexcept { return a * scale; }
void Vec2f::MultiplyScalarRef(const Vec2f& a, float scale, Vec2f& result) noexcept { result = a * scale; }
Vec2f Vec2f::Divide(Vec2f a, Vec2f b) noexcept { return a / b; }
void Vec2f::DivideRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = a / b; }
// One rounded reciprocal serves both components, so the last bit may differ from Divide, which
// divides each component directly. A zero divisor makes the reciprocal infinite, and a zero
// component then becomes NaN.
Vec2f Vec2f::DivideScalar(Vec2f a, float divisor) noexcept { return a / divisor; }
void Vec2f::DivideScalarRef(const Vec2f& a, float divisor, Vec2f& result) noexcept { result = a / divisor; }
Vec2f Vec2f::Negate(Vec2f value) noexcept { return -value; }
void Vec2f::NegateRef(const Vec2f& value, Vec2f& result) noexcept { result = -value; }

// A product of two floats fits a double exactly, so nearly perpendicular vectors lose nothing in
// the products before the two terms cancel.
float Vec2f::Dot(Vec2f a, Vec2f b) noexcept { return Narrow(Wide(a.X) * b.X + Wide(a.Y) * b.Y); }
void Vec2f::DotRef(const Vec2f& a, const Vec2f& b, float& result) noexcept { result = Dot(a, b); }

// Takes the root of the already rounded float square: (3, 4) gives 25, then 5. The square has to
// fit a float, which limits the length to about 1.8e19.
float Vec2f::Length() const noexcept { return FloatMath::Sqrt(LengthSquared()); }

float Vec2f::LengthSquared() const noexcept { return Narrow(Wide(X) * X + Wide(Y) * Y); }

// The differences are rounded to float before they are widened, whereas Vec3f widens first. The
// same points can therefore give slightly different distances in the two types.
float Vec2f::DistanceSquared(Vec2f a, Vec2f b) noexcept {
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    return Narrow(Wide(dx) * dx + Wide(dy) * dy);
}
void Vec2f::DistanceSquaredRef(const Vec2f& a, const Vec2f& b, float& result) noexcept {
    result = DistanceSquared(a, b);
}
float Vec2f::Distance(Vec2f a, Vec2f b) noexcept { return FloatMath::Sqrt(DistanceSquared(a, b)); }
void Vec2f::DistanceRef(const Vec2f& a, const Vec2f& b, float& result) noexcept { result = Distance(a, b); }

// Both amounts are measured from value1. With corners (0, 0), (4, 0) and (0, 8), amounts 0.25 and
// 0.5 give (1, 4). The amounts are not limited, so points outside the triangle can result.
Vec2f Vec2f::Barycentric(Vec2f value1, Vec2f value2, Vec2f value3, float amount1, float amount2) noexcept {
    return {ScalarMath::Barycentric(value1.X, value2.X, value3.X, amount1, amount2),
            ScalarMath::Barycentric(value1.Y, value2.Y, value3.Y, amount1, amount2)};
}
void Vec2f::BarycentricRef(const Vec2f& value1, const Vec2f& value2, const Vec2f& value3, float amount1,
                           float amount2, Vec2f& result) noexcept {
    result = Barycentric(value1, value2, value3, amount1, amount2);
}

// The curve passes through value2 and value3; value1 and value4 only shape how it leaves and
// arrives.
Vec2f Vec2f::CatmullRom(Vec2f value1, Vec2f value2, Vec2f value3, Vec2f value4, float amount) noexcept {
    return {ScalarMath::CatmullRom(value1.X, value2.X, value3.X, value4.X, amount),
            ScalarMath::CatmullRom(value1.Y, value2.Y, value3.Y, value4.Y, amount)};
}
void Vec2f::CatmullRomRef(const Vec2f& value1, const Vec2f& value2, const Vec2f& value3, const Vec2f& value4,
                          float amount, Vec2f& result) noexcept {
    result = CatmullRom(value1, value2, value3, value4, amount);
}

// Points and tangents alternate in the argument list. All four have the same type, so the compiler
// does not notice when two are swapped.
Vec2f Vec2f::Hermite(Vec2f value1, Vec2f tangent1, Vec2f value2, Vec2f tangent2, float amount) noexcept {
    return {ScalarMath::Hermite(value1.X, tangent1.X, value2.X, tangent2.X, amount),
            ScalarMath::Hermite(value1.Y, tangent1.Y, value2.Y, tangent2.Y, amount)};
}
void Vec2f::HermiteRef(const Vec2f& value1, const Vec2f& tangent1, const Vec2f& value2, const Vec2f& tangent2,
                       float amount, Vec2f& result) noexcept {
    result = Hermite(value1, tangent1, value2, tangent2, amount);
}

// The amount is not limited: from (0, 0) to (10, 20), an amount of 1.5 gives (15, 30).
Vec2f Vec2f::Lerp(Vec2f value1, Vec2f value2, float amount) noexcept {
    return {ScalarMath::Lerp(value1.X, value2.X, amount), ScalarMath::Lerp(value1.Y, value2.Y, amount)};
}
void Vec2f::LerpRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept {
    result = Lerp(value1, value2, amount);
}

Vec2f Vec2f::LerpWeighted(Vec2f value1, Vec2f value2, float amount) noexcept {
    return {ScalarMath::LerpWeighted(value1.X, value2.X, amount), ScalarMath::LerpWeighted(value1.Y, value2.Y, amount)};
}
void Vec2f::LerpWeightedRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept {
    result = LerpWeighted(value1, value2, amount);
}

// ScalarMath limits the amount to 0..1, so this form does not run past its end points. From 0 to
// 10, an amount of 0.25 gives 1.5625.
Vec2f Vec2f::SmoothStep(Vec2f value1, Vec2f value2, float amount) noexcept {
    return {ScalarMath::SmoothStep(value1.X, value2.X, amount), ScalarMath::SmoothStep(value1.Y, value2.Y, amount)};
}
void Vec2f::SmoothStepRef(const Vec2f& value1, const Vec2f& value2, float amount, Vec2f& result) noexcept {
    result = SmoothStep(value1, value2, amount);
}

// Each component is limited on its own, so the direction can change: (6, 2) between (0, 0) and (3,
// 3) becomes (3, 2).
Vec2f Vec2f::Clamp(Vec2f value, Vec2f min, Vec2f max) noexcept {
    return {ScalarMath::Clamp(value.X, min.X, max.X), ScalarMath::Clamp(value.Y, min.Y, max.Y)};
}
void Vec2f::ClampRef(const Vec2f& value, const Vec2f& min, const Vec2f& max, Vec2f& result) noexcept {
    result = Clamp(value, min, max);
}
// The result may match neither input: (1, 5) and (4, 2) give (4, 5).
Vec2f Vec2f::Max(Vec2f a, Vec2f b) noexcept { return {ScalarMath::Max(a.X, b.X), ScalarMath::Max(a.Y, b.Y)}; }
void Vec2f::MaxRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = Max(a, b); }
Vec2f Vec2f::Min(Vec2f a, Vec2f b) noexcept { return {ScalarMath::Min(a.X, b.X), ScalarMath::Min(a.Y, b.Y)}; }
void Vec2f::MinRef(const Vec2f& a, const Vec2f& b, Vec2f& result) noexcept { result = Min(a, b); }

Vec2f Vec2f::Ceiling(Vec2f value) noexcept { return {FloatMath::Ceiling(value.X), FloatMath::Ceiling(value.Y)}; }
void Vec2f::CeilingRef(const Vec2f& value, Vec2f& result) noexcept { result = Ceiling(value); }
// Ceiling receives a copy of this vector, so overwriting both components afterwards is harmless.
// The in-place floor and round work the same way.
void Vec2f::CeilingInPlace() noexcept { *this = Ceiling(*this); }
Vec2f Vec2f::Floor(Vec2f value) noexcept { return {FloatMath::Floor(value.X), FloatMath::Floor(value.Y)}; }
void Vec2f::FloorRef(const Vec2f& value, Vec2f& result) noexcept { result = Floor(value); }
void Vec2f::FloorInPlace() noexcept { *this = Floor(*this); }
Vec2f Vec2f::Round(Vec2f value) noexcept { return {FloatMath::Round(value.X), FloatMath::Round(value.Y)}; }
void Vec2f::RoundRef(const Vec2f& value, Vec2f& result) noexcept { result = Round(value); }
void Vec2f::RoundInPlace() noexcept { *this = Round(*this); }

void Vec2f::Normalize() noexcept {
    // The length must be taken before X changes, or Y would be scaled by the length of a
    // half-updated vector. For (3, 4) the factor is 0.2, giving (0.6, 0.8).
    const float r = 1.0f / Length();
    X *= r;
    Y *= r;
}
// The parameter is a copy, so the caller's vector keeps its length.
Vec2f Vec2f::Normalized(Vec2f value) noexcept {
    value.Normalize();
    return value;
}
void Vec2f::NormalizeRef(const Vec2f& value, Vec2f& result) noexcept { result = Normalized(value); }

Vec2f Vec2f::Reflect(Vec2f vector, Vec2f normal) noexcept {
    // Twice the dot product, rounded to float before use. For (1, -1) and the normal (0, 1) it is
    // -2, so the result is (1, 1). Only a unit normal gives a true mirror image, because the
    // normal's length enters twice.
    const double d = Narrow(2.0 * (Wide(vector.X) * normal.X + Wide(vector.Y) * normal.Y));
    return {Narrow(vector.X - normal.X * d), Narrow(vector.Y - normal.Y * d)};
}
void Vec2f::ReflectRef(const Vec2f& vector, const Vec2f& normal, Vec2f& result) noexcept {
    result = Reflect(vector, normal);
}

Vec2f Vec2f::Transform(Vec2f position, const Matrix4& matrix) noexcept { return TransformPosition(position, matrix); }
void Vec2f::TransformRef(const Vec2f& position, const Matrix4& matrix, Vec2f& result) noexcept {
    result = TransformPosition(position, matrix);
}
// The matrix is applied as given, neither inverted nor transposed, and the result is not brought
// back to unit length.
Vec2f Vec2f::TransformNormal(Vec2f normal, const Matrix4& matrix) noexcept {
    return TransformDirection(normal, matrix);
}
void Vec2f::TransformNormalRef(const Vec2f& normal, const Matrix4& matrix, Vec2f& result) noexcept {
    result = TransformDirection(normal, matrix);
}
Vec2f Vec2f::TransformByQuaternion(Vec2f value, const QuaternionValue& rotation) noexcept {
    return Rotate(value, rotation);
}
void Vec2f::TransformByQuaternionRef(const Vec2f& value, const QuaternionValue& rotation, Vec2f& result) noexcept {
    result = Rotate(value, rotation);
}

void Vec2f::TransformArrayRange(ArrayArg<const Vec2f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                ArrayArg<Vec2f> destination, std::int32_t destinationIndex, std::int32_t length) {
    // Unlike the single-vector forms, this one is not noexcept, because bad arguments raise
    // errors. The lambda holds the matrix by reference, so it must not outlive this call.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&matrix](const Vec2f& v) { return TransformPosition(v, matrix); });
}

void Vec2f::TransformArrayRangeByQuaternion(ArrayArg<const Vec2f> source, std::int32_t sourceIndex,
                                            const QuaternionValue& rotation, ArrayArg<Vec2f> destination,
                                            std::int32_t destinationIndex, std::int32_t length) {
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&rotation](const Vec2f& v) { return Rotate(v, rotation); });
}

void Vec2f::TransformNormalArrayRange(ArrayArg<const Vec2f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                      ArrayArg<Vec2f> destination, std::int32_t destinationIndex,
                                      std::int32_t length) {
    // Must use the direction helper; the position helper would add the translation to every normal
    // in the range.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&matrix](const Vec2f& v) { return TransformDirection(v, matrix); });
}

void Vec2f::TransformArray(ArrayArg<const Vec2f> source, const Matrix4& matrix, ArrayArg<Vec2f> destination) {
    detail::TransformWhole(source, destination, [&matrix](const Vec2f& v) { return TransformPosition(v, matrix); });
}

void Vec2f::TransformArrayByQuaternion(ArrayArg<const Vec2f> source, const QuaternionValue& rotation,
                                       ArrayArg<Vec2f> destination) {
    detail::TransformWhole(source, destination, [&rotation](const Vec2f& v) { return Rotate(v, rotation); });
}

void Vec2f::TransformNormalArray(ArrayArg<const Vec2f> source, const Matrix4& matrix, ArrayArg<Vec2f> destination) {
    detail::TransformWhole(source, destination, [&matrix](const Vec2f& v) { return TransformDirection(v, matrix); });
}

bool Vec2f::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast gives null instead of throwing when the value is empty or holds
    // another type, which suits the noexcept promise. The match is on the exact type, so a
    // FloatPair with the same numbers is not equal.
    const Vec2f* value = std::any_cast<Vec2f>(&other);
    return value != nullptr && Equals(*value);
}

// X is passed before Y; changing that order could change stored or compared hash values.
std::int32_t Vec2f::GetHashCode() const noexcept { return HashCombine397(HashFloat(X), HashFloat(Y)); }

std::string Vec2f::ToString() const { return "{X:" + FloatText(X) + " Y:" + FloatText(Y) + "}"; }

std::string Vec2f::DebugText() const { return FloatText(X) + " " + FloatText(Y); }

}  // namespace fw
