/*
 * Carries out the same family of operations as Vec2f for three components, and adds the cross
 * product. Three local helpers hold the position, direction and quaternion transforms, and the
 * single, by-reference and array forms all go through them. Other formulas work component by
 * component through ScalarMath or FloatMath. Sums of products are computed in double with a fixed
 * grouping and rounded to float at chosen points, so moving a rounding or regrouping a sum can
 * change the last bits of a result.
 */
#include "framework/math/Vec3f.h"

#include <cmath>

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

// The vector counts as the row (X, Y, Z, 1), so the fourth matrix row is the translation. With an
// identity matrix whose M41 is 10, (1, 2, 3) becomes (11, 2, 3). The fourth column is not read and
// no perspective division is made, so a projection matrix needs that step elsewhere.
Vec3f TransformPosition(const Vec3f& v, const Matrix4& m) noexcept {
    // Widening the components once makes each product below a double product, without a conversion
    // in every term.
    const double x = v.X, y = v.Y, z = v.Z;
    return {Narrow(((x * m.M11 + y * m.M21) + z * m.M31) + m.M41),
            Narrow(((x * m.M12 + y * m.M22) + z * m.M32) + m.M42),
            Narrow(((x * m.M13 + y * m.M23) + z * m.M33) + m.M43)};
}

// Leaves out the fourth row, so moving an object does not alter its directions. Scale and shear
// still act on the result.
Vec3f TransformDirection(const Vec3f& v, const Matrix4& m) noexcept {
    const double x = v.X, y = v.Y, z = v.Z;
    return {Narrow((x * m.M11 + y * m.M21) + z * m.M31), Narrow((x * m.M12 + y * m.M22) + z * m.M32),
            Narrow((x * m.M13 + y * m.M23) + z * m.M33)};
}

// v + 2w(q x v) + q x 2(q x v), with the doubled cross product rounded to floats first.
Vec3f Rotate(const Vec3f& v, const QuaternionValue& q) noexcept {
    // The quaternion must have unit length for a pure rotation; it is not normalised here. A zero
    // quaternion makes all three cross terms 0 and returns the vector unchanged.
    const double qx = q.X, qy = q.Y, qz = q.Z, qw = q.W;
    // These three form the doubled cross product. For a quarter turn about Z (q.Z and q.W about
    // 0.7071) and the vector (1, 0, 0), only ty is nonzero, about 1.4142.
    const double tx = Narrow(2.0 * (qy * v.Z - qz * v.Y));
    const double ty = Narrow(2.0 * (qz * v.X - qx * v.Z));
    const double tz = Narrow(2.0 * (qx * v.Y - qy * v.X));
    // Continuing that example, X is 1 - 0.7071 * 1.4142, about 0, and Y is 0.7071 * 1.4142, about
    // 1, so (1, 0, 0) turns into (0, 1, 0).
    return {Narrow((v.X + qw * tx) + (qy * tz - qz * ty)), Narrow((v.Y + qw * ty) + (qz * tx - qx * tz)),
            Narrow((v.Z + qw * tz) + (qx * ty - qy * tx))};
}

}  // namespace

Vec3f Vec3f::Add(Vec3f a, Vec3f b) noexcept { return a + b; }
// The sum is complete before result is assigned, so result may be the same object as a or b.
void Vec3f::AddRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = a + b; }
Vec3f Vec3f::Subtract(Vec3f a, Vec3f b) noexcept { return a - b; }
void Vec3f::SubtractRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = a - b; }
Vec3f Vec3f::Multiply(Vec3f a, Vec3f b) noexcept { return a * b; }
void Vec3f::MultiplyRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = a * b; }
Vec3f Vec3f::MultiplyScalar(Vec3f a, float scale) noexcept { return a * scale; }
void Vec3f::MultiplyScalarRef(const Vec3f& a, float scale, Vec3f& result) noexcept { result = a * scale; }
Vec3f Vec3f::Divide(Vec3f a, Vec3f b) noexcept { return a / b; }
void Vec3f::DivideRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = a / b; }
// Goes through the vector-by-scalar operator, while Divide pairs each component with its own
// divisor.
Vec3f Vec3f::DivideScalar(Vec3f a, float divisor) noexcept { return a / divisor; }
void Vec3f::DivideScalarRef(const Vec3f& a, float divisor, Vec3f& result) noexcept { result = a / divisor; }
Vec3f Vec3f::Negate(Vec3f value) noexcept { return -value; }
void Vec3f::NegateRef(const Vec3f& value, Vec3f& result) noexcept { result = -value; }

// X and Y are added first and Z last. LengthSquared uses the same order, so a vector's dot product
// with itself equals its squared length.
float Vec3f::Dot(Vec3f a, Vec3f b) noexcept {
    return Narrow((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z);
}
void Vec3f::DotRef(const Vec3f& a, const Vec3f& b, float& result) noexcept { result = Dot(a, b); }

// The order of the arguments sets the sign: swapping them reverses the result, and parallel
// vectors give zero components. For (1, 0, 0) and (0, 1, 0) the result is (0, -0, 1); the negated
// Y yields -0, which still compares equal to 0.
Vec3f Vec3f::Cross(Vec3f a, Vec3f b) noexcept {
    // The Y difference is rounded before it is negated.
    return {Narrow(Wide(a.Y) * b.Z - Wide(a.Z) * b.Y), -Narrow(Wide(a.X) * b.Z - Wide(a.Z) * b.X),
            Narrow(Wide(a.X) * b.Y - Wide(a.Y) * b.X)};
}
// Each output component needs two components from both inputs, so writing straight into result
// would spoil later terms when it aliases a or b. Cross returns a finished vector first.
void Vec3f::CrossRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = Cross(a, b); }

// The root is taken from the float square, not from the double sum, so rounding happens twice. For
// (2, 3, 6) the square is 49 and the length 7.
float Vec3f::Length() const noexcept { return FloatMath::Sqrt(LengthSquared()); }

float Vec3f::LengthSquared() const noexcept { return Narrow((Wide(X) * X + Wide(Y) * Y) + Wide(Z) * Z); }

// Widens before subtracting, so the difference keeps digits that a float would lose: 16777216
// minus -1 stays 16777217 here, while a float subtraction rounds it to 16777216.
float Vec3f::DistanceSquared(Vec3f a, Vec3f b) noexcept {
    const double dx = Wide(a.X) - b.X;
    const double dy = Wide(a.Y) - b.Y;
    const double dz = Wide(a.Z) - b.Z;
    return Narrow((dx * dx + dy * dy) + dz * dz);
}
void Vec3f::DistanceSquaredRef(const Vec3f& a, const Vec3f& b, float& result) noexcept {
    result = DistanceSquared(a, b);
}
// To compare distances, DistanceSquared gives the same order without the root.
float Vec3f::Distance(Vec3f a, Vec3f b) noexcept { return FloatMath::Sqrt(DistanceSquared(a, b)); }
void Vec3f::DistanceRef(const Vec3f& a, const Vec3f& b, float& result) noexcept { result = Distance(a, b); }

Vec3f Vec3f::Barycentric(Vec3f value1, Vec3f value2, Vec3f value3, float amount1, float amount2) noexcept {
    return {ScalarMath::Barycentric(value1.X, value2.X, value3.X, amount1, amount2),
            ScalarMath::Barycentric(value1.Y, value2.Y, value3.Y, amount1, amount2),
            ScalarMath::Barycentric(value1.Z, value2.Z, value3.Z, amount1, amount2)};
}
void Vec3f::BarycentricRef(const Vec3f& value1, const Vec3f& value2, const Vec3f& value3, float amount1,
                           float amount2, Vec3f& result) noexcept {
    result = Barycentric(value1, value2, value3, amount1, amount2);
}

// Chained segments meet when the next call moves along by one point, since each segment ends at
// its value3 and the next begins at its value2.
Vec3f Vec3f::CatmullRom(Vec3f value1, Vec3f value2, Vec3f value3, Vec3f value4, float amount) noexcept {
    return {ScalarMath::CatmullRom(value1.X, value2.X, value3.X, value4.X, amount),
            ScalarMath::CatmullRom(value1.Y, value2.Y, value3.Y, value4.Y, amount),
            ScalarMath::CatmullRom(value1.Z, value2.Z, value3.Z, value4.Z, amount)};
}
void Vec3f::CatmullRomRef(const Vec3f& value1, const Vec3f& value2, const Vec3f& value3, const Vec3f& value4,
                          float amount, Vec3f& result) noexcept {
    result = CatmullRom(value1, value2, value3, value4, amount);
}

// At amounts 0 and 1 the three components are copied from value1 or value2, so joined segments
// share their end points bit for bit.
Vec3f Vec3f::Hermite(Vec3f value1, Vec3f tangent1, Vec3f value2, Vec3f tangent2, float amount) noexcept {
    return {ScalarMath::Hermite(value1.X, tangent1.X, value2.X, tangent2.X, amount),
            ScalarMath::Hermite(value1.Y, tangent1.Y, value2.Y, tangent2.Y, amount),
            ScalarMath::Hermite(value1.Z, tangent1.Z, value2.Z, tangent2.Z, amount)};
}
void Vec3f::HermiteRef(const Vec3f& value1, const Vec3f& tangent1, const Vec3f& value2, const Vec3f& tangent2,
                       float amount, Vec3f& result) noexcept {
    result = Hermite(value1, tangent1, value2, tangent2, amount);
}

// Works from value1 plus a scaled difference, so equal finite end points give that same value for
// any finite amount.
Vec3f Vec3f::Lerp(Vec3f value1, Vec3f value2, float amount) noexcept {
    return {ScalarMath::Lerp(value1.X, value2.X, amount), ScalarMath::Lerp(value1.Y, value2.Y, amount),
            ScalarMath::Lerp(value1.Z, value2.Z, amount)};
}
void Vec3f::LerpRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept {
    result = Lerp(value1, value2, amount);
}

// Weights both ends separately instead of scaling their difference, which can round differently
// from Lerp between the ends.
Vec3f Vec3f::LerpWeighted(Vec3f value1, Vec3f value2, float amount) noexcept {
    return {ScalarMath::LerpWeighted(value1.X, value2.X, amount), ScalarMath::LerpWeighted(value1.Y, value2.Y, amount),
            ScalarMath::LerpWeighted(value1.Z, value2.Z, amount)};
}
void Vec3f::LerpWeightedRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept {
    result = LerpWeighted(value1, value2, amount);
}

// All three components use the same eased amount, so the point stays on the straight line between
// the values, up to rounding; only its speed along the line varies.
Vec3f Vec3f::SmoothStep(Vec3f value1, Vec3f value2, float amount) noexcept {
    return {ScalarMath::SmoothStep(value1.X, value2.X, amount), ScalarMath::SmoothStep(value1.Y, value2.Y, amount),
            ScalarMath::SmoothStep(value1.Z, value2.Z, amount)};
}
void Vec3f::SmoothStepRef(const Vec3f& value1, const Vec3f& value2, float amount, Vec3f& result) noexcept {
    result = SmoothStep(value1, value2, amount);
}

// Limits the vector to a box, not to a length. If a component of min exceeds that of max, min wins
// for that component alone.
Vec3f Vec3f::Clamp(Vec3f value, Vec3f min, Vec3f max) noexcept {
    return {ScalarMath::Clamp(value.X, min.X, max.X), ScalarMath::Clamp(value.Y, min.Y, max.Y),
            ScalarMath::Clamp(value.Z, min.Z, max.Z)};
}
void Vec3f::ClampRef(const Vec3f& value, const Vec3f& min, const Vec3f& max, Vec3f& result) noexcept {
    result = Clamp(value, min, max);
}
// Compares component by component. When either number of a pair is NaN, ScalarMath::Max returns
// the one from b, so swapping the arguments can change the result.
Vec3f Vec3f::Max(Vec3f a, Vec3f b) noexcept {
    return {ScalarMath::Max(a.X, b.X), ScalarMath::Max(a.Y, b.Y), ScalarMath::Max(a.Z, b.Z)};
}
void Vec3f::MaxRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = Max(a, b); }
Vec3f Vec3f::Min(Vec3f a, Vec3f b) noexcept {
    return {ScalarMath::Min(a.X, b.X), ScalarMath::Min(a.Y, b.Y), ScalarMath::Min(a.Z, b.Z)};
}
void Vec3f::MinRef(const Vec3f& a, const Vec3f& b, Vec3f& result) noexcept { result = Min(a, b); }

Vec3f Vec3f::Ceiling(Vec3f value) noexcept {
    return {FloatMath::Ceiling(value.X), FloatMath::Ceiling(value.Y), FloatMath::Ceiling(value.Z)};
}
void Vec3f::CeilingRef(const Vec3f& value, Vec3f& result) noexcept { result = Ceiling(value); }
void Vec3f::CeilingInPlace() noexcept { *this = Ceiling(*this); }
// Floor moves toward negative infinity, so -1.5 becomes -2, where truncation would give -1.
Vec3f Vec3f::Floor(Vec3f value) noexcept {
    return {FloatMath::Floor(value.X), FloatMath::Floor(value.Y), FloatMath::Floor(value.Z)};
}
void Vec3f::FloorRef(const Vec3f& value, Vec3f& result) noexcept { result = Floor(value); }
void Vec3f::FloorInPlace() noexcept { *this = Floor(*this); }
// How halves are rounded rests with FloatMath::Round, which all three rounding forms share.
Vec3f Vec3f::Round(Vec3f value) noexcept {
    return {FloatMath::Round(value.X), FloatMath::Round(value.Y), FloatMath::Round(value.Z)};
}
void Vec3f::RoundRef(const Vec3f& value, Vec3f& result) noexcept { result = Round(value); }
void Vec3f::RoundInPlace() noexcept { *this = Round(*this); }

void Vec3f::Normalize() noexcept {
    // Taken once, before any component is written, so that all three are scaled by the original
    // length. For (2, 3, 6) it is 1/7. A zero vector makes it infinite, and 0 times infinity
    // leaves NaN in each component.
    const float r = 1.0f / Length();
    X *= r;
    Y *= r;
    Z *= r;
}
// Works on its by-value parameter, so NormalizeRef may also be given the same vector as input and
// output.
Vec3f Vec3f::Normalized(Vec3f value) noexcept {
    value.Normalize();
    return value;
}
void Vec3f::NormalizeRef(const Vec3f& value, Vec3f& result) noexcept { result = Normalized(value); }

Vec3f Vec3f::Reflect(Vec3f vector, Vec3f normal) noexcept {
    // Dot returns a float, so the projection is rounded here, and the doubling happens on the
    // normal below. For (1, -2, 0) and the normal (0, 1, 0), d is -2 and Y becomes -2 + 4 = 2.
    // With a normal of length 2 the same input would give 14, so callers need a unit normal.
    const double d = Dot(vector, normal);
    return {Narrow(vector.X - (2.0 * normal.X) * d), Narrow(vector.Y - (2.0 * normal.Y) * d),
            Narrow(vector.Z - (2.0 * normal.Z) * d)};
}
void Vec3f::ReflectRef(const Vec3f& vector, const Vec3f& normal, Vec3f& result) noexcept {
    result = Reflect(vector, normal);
}

Vec3f Vec3f::Transform(Vec3f position, const Matrix4& matrix) noexcept { return TransformPosition(position, matrix); }
void Vec3f::TransformRef(const Vec3f& position, const Matrix4& matrix, Vec3f& result) noexcept {
    result = TransformPosition(position, matrix);
}
// Under uneven scaling a surface normal needs the inverse transpose to stay perpendicular; this
// method uses the matrix exactly as passed.
Vec3f Vec3f::TransformNormal(Vec3f normal, const Matrix4& matrix) noexcept {
    return TransformDirection(normal, matrix);
}
void Vec3f::TransformNormalRef(const Vec3f& normal, const Matrix4& matrix, Vec3f& result) noexcept {
    result = TransformDirection(normal, matrix);
}
// The rotation is applied about the origin; to turn around another point, subtract that point
// first and add it back afterwards.
Vec3f Vec3f::TransformByQuaternion(Vec3f value, const QuaternionValue& rotation) noexcept {
    return Rotate(value, rotation);
}
void Vec3f::TransformByQuaternionRef(const Vec3f& value, const QuaternionValue& rotation, Vec3f& result) noexcept {
    result = Rotate(value, rotation);
}

void Vec3f::TransformArrayRange(ArrayArg<const Vec3f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                ArrayArg<Vec3f> destination, std::int32_t destinationIndex, std::int32_t length) {
    // The shared range helper handles indices and argument checks, and the lambda supplies only
    // the calculation for one vector. Changing TransformPosition therefore changes the single and
    // array forms together.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&matrix](const Vec3f& v) { return TransformPosition(v, matrix); });
}

void Vec3f::TransformArrayRangeByQuaternion(ArrayArg<const Vec3f> source, std::int32_t sourceIndex,
                                            const QuaternionValue& rotation, ArrayArg<Vec3f> destination,
                                            std::int32_t destinationIndex, std::int32_t length) {
    // The quaternion is captured by reference and read again for each element, so it must stay
    // unchanged during the call.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&rotation](const Vec3f& v) { return Rotate(v, rotation); });
}

void Vec3f::TransformNormalArrayRange(ArrayArg<const Vec3f> source, std::int32_t sourceIndex, const Matrix4& matrix,
                                      ArrayArg<Vec3f> destination, std::int32_t destinationIndex,
                                      std::int32_t length) {
    // Takes the direction helper, so the results agree with TransformNormal for each element and
    // carry no translation.
    detail::TransformRange(source, sourceIndex, destination, destinationIndex, length,
                           [&matrix](const Vec3f& v) { return TransformDirection(v, matrix); });
}

void Vec3f::TransformArray(ArrayArg<const Vec3f> source, const Matrix4& matrix, ArrayArg<Vec3f> destination) {
    // Takes no indices or length; the extent of the work comes from the arrays themselves.
    detail::TransformWhole(source, destination, [&matrix](const Vec3f& v) { return TransformPosition(v, matrix); });
}

void Vec3f::TransformArrayByQuaternion(ArrayArg<const Vec3f> source, const QuaternionValue& rotation,
                                       ArrayArg<Vec3f> destination) {
    detail::TransformWhole(source, destination, [&rotation](const Vec3f& v) { return Rotate(v, rotation); });
}

void Vec3f::TransformNormalArray(ArrayArg<const Vec3f> source, const Matrix4& matrix, ArrayArg<Vec3f> destination) {
    detail::TransformWhole(source, destination, [&matrix](const Vec3f& v) { return TransformDirection(v, matrix); });
}

// An empty value or one of another type gives false, not an exception. A vector with a NaN
// component is unequal even to its own copy if Equals compares floats with ==.
bool Vec3f::EqualsObject(const std::any& other) const noexcept {
    const Vec3f* value = std::any_cast<Vec3f>(&other);
    return value != nullptr && Equals(*value);
}

std::int32_t Vec3f::GetHashCode() const noexcept {
    // Nested so that X and Y are combined first and Z is joined to that result. The nesting is
    // part of the hash value, so regrouping the calls may change it.
    return HashCombine397(HashCombine397(HashFloat(X), HashFloat(Y)), HashFloat(Z));
}

std::string Vec3f::ToString() const {
    return "{X:" + FloatText(X) + " Y:" + FloatText(Y) + " Z:" + FloatText(Z) + "}";
}

// Uses the same FloatText as ToString, so both show the same digits; only the labels and braces
// are left out.
std::string Vec3f::DebugText() const { return FloatText(X) + " " + FloatText(Y) + " " + FloatText(Z); }

}  // namespace fw
