/*
 * Implements quaternion arithmetic, conversion from angles and rotation matrices, interpolation,
 * comparison and text. The value and Ref forms share one calculation, with either one forwarding
 * to the other or both calling a file-local helper. Results are built completely from the inputs
 * before they are stored, which is what lets an output be one of the inputs. Where intermediates
 * are rounded to float is part of the result, so merging or reordering steps can change the last
 * bits. No operation guards against a zero length: dividing by it spreads infinities and NaN
 * instead of raising an error.
 */
#include "framework/math/QuaternionValue.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "framework/math/FloatHash.h"
#include "framework/math/FloatText.h"
#include "framework/math/Precision.h"
#include "framework/math/Matrix4.h"

namespace fw {

namespace {

using precision::Wide;
using precision::Narrow;

// Hamilton product with the cross and dot parts rounded to float when formed.
QuaternionValue HamiltonProduct(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    // The cross product of the vector parts, followed by their dot product d. Each is rounded
    // before it enters the sums below, so folding them into one expression could change the
    // result.
    const float cx = Narrow(Wide(a.Y) * Wide(b.Z) - Wide(a.Z) * Wide(b.Y));
    const float cy = Narrow(Wide(a.Z) * Wide(b.X) - Wide(a.X) * Wide(b.Z));
    const float cz = Narrow(Wide(a.X) * Wide(b.Y) - Wide(a.Y) * Wide(b.X));
    const float d = Narrow((Wide(a.X) * Wide(b.X) + Wide(a.Y) * Wide(b.Y)) + Wide(a.Z) * Wide(b.Z));
    return QuaternionValue(Narrow((Wide(a.W) * Wide(b.X) + Wide(a.X) * Wide(b.W)) + Wide(cx)),
                           Narrow((Wide(a.W) * Wide(b.Y) + Wide(a.Y) * Wide(b.W)) + Wide(cy)),
                           Narrow((Wide(a.W) * Wide(b.Z) + Wide(a.Z) * Wide(b.W)) + Wide(cz)),
                           Narrow(Wide(a.W) * Wide(b.W) - Wide(d)));
}

// Leaves the sum in double so that callers choose when to round: LerpRef tests the sign of the
// unrounded value, while SlerpRef rounds first.
double WideDot(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    return ((Wide(a.X) * Wide(b.X) + Wide(a.Y) * Wide(b.Y)) + Wide(a.Z) * Wide(b.Z)) + Wide(a.W) * Wide(b.W);
}

QuaternionValue ScaledBy(const QuaternionValue& value, float factor) noexcept {
    return QuaternionValue(value.X * factor, value.Y * factor, value.Z * factor, value.W * factor);
}

}  // namespace

void QuaternionValue::Deconstruct(float& x, float& y, float& z, float& w) const noexcept {
    // The outputs may refer to this quaternion's own members. Without the copy, a call that passes
    // W as the first output would overwrite W with X before W is read.
    const QuaternionValue copy = *this;
    x = copy.X;
    y = copy.Y;
    z = copy.Z;
    w = copy.W;
}

// Taking both operands by value means AddRef and the other forwarding forms work on copies,
// whatever their result refers to.
QuaternionValue QuaternionValue::Add(QuaternionValue a, QuaternionValue b) noexcept {
    return QuaternionValue(a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W);
}

void QuaternionValue::AddRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept {
    result = Add(a, b);
}

QuaternionValue QuaternionValue::Subtract(QuaternionValue a, QuaternionValue b) noexcept {
    return QuaternionValue(a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W);
}

void QuaternionValue::SubtractRef(const QuaternionValue& a, const QuaternionValue& b,
                                  QuaternionValue& result) noexcept {
    result = Subtract(a, b);
}

QuaternionValue QuaternionValue::Negate(QuaternionValue a) noexcept { return QuaternionValue(-a.X, -a.Y, -a.Z, -a.W); }

void QuaternionValue::NegateRef(const QuaternionValue& a, QuaternionValue& result) noexcept { result = Negate(a); }

QuaternionValue QuaternionValue::MultiplyScalar(QuaternionValue a, float factor) noexcept {
    return ScaledBy(a, factor);
}

void QuaternionValue::MultiplyScalarRef(const QuaternionValue& a, float factor, QuaternionValue& result) noexcept {
    result = ScaledBy(a, factor);
}

QuaternionValue QuaternionValue::Multiply(QuaternionValue a, QuaternionValue b) noexcept {
    return HamiltonProduct(a, b);
}

void QuaternionValue::MultiplyRef(const QuaternionValue& a, const QuaternionValue& b,
                                  QuaternionValue& result) noexcept {
    result = HamiltonProduct(a, b);
}

QuaternionValue QuaternionValue::Divide(QuaternionValue a, QuaternionValue b) noexcept {
    QuaternionValue result;
    DivideRef(a, b, result);
    return result;
}

void QuaternionValue::DivideRef(const QuaternionValue& a, const QuaternionValue& b, QuaternionValue& result) noexcept {
    // Multiplies by the conjugate of b over its squared length. For b = (0,0,0,2), n = 4 and r =
    // 0.25, so the inverse has W = 0.5 and a is halved. An all-zero b makes r infinite and the
    // result NaN.
    const float n = Narrow(WideDot(b, b));
    const float r = 1.0f / n;
    const QuaternionValue inverse(-(b.X * r), -(b.Y * r), -(b.Z * r), b.W * r);
    result = HamiltonProduct(a, inverse);
}

QuaternionValue QuaternionValue::Concatenate(QuaternionValue a, QuaternionValue b) noexcept {
    QuaternionValue result;
    ConcatenateRef(a, b, result);
    return result;
}

// Same product as Multiply(b, a), but the cross and dot parts stay in double until the final
// rounding, so the two can differ in the last bits.
void QuaternionValue::ConcatenateRef(const QuaternionValue& a, const QuaternionValue& b,
                                     QuaternionValue& result) noexcept {
    const double ax = Wide(a.X), ay = Wide(a.Y), az = Wide(a.Z), aw = Wide(a.W);
    const double bx = Wide(b.X), by = Wide(b.Y), bz = Wide(b.Z), bw = Wide(b.W);
    result = QuaternionValue(
        Narrow((az * by - ay * bz) + (aw * bx + ax * bw)), Narrow((ax * bz - az * bx) + (aw * by + ay * bw)),
        Narrow((ay * bx - ax * by) + (aw * bz + az * bw)), Narrow(aw * bw - ((ax * bx + ay * by) + az * bz)));
}

// For a unit quaternion this is already the inverse, the opposite rotation, without the division
// that Inverse needs.
void QuaternionValue::Conjugate() noexcept {
    X = -X;
    Y = -Y;
    Z = -Z;
}

QuaternionValue QuaternionValue::Conjugated(QuaternionValue value) noexcept {
    value.Conjugate();
    return value;
}

void QuaternionValue::ConjugateRef(const QuaternionValue& value, QuaternionValue& result) noexcept {
    result = Conjugated(value);
}

float QuaternionValue::Dot(QuaternionValue a, QuaternionValue b) noexcept { return Narrow(WideDot(a, b)); }

void QuaternionValue::DotRef(const QuaternionValue& a, const QuaternionValue& b, float& result) noexcept {
    result = Narrow(WideDot(a, b));
}

float QuaternionValue::LengthSquared() const noexcept { return Narrow(WideDot(*this, *this)); }

// The root is taken of the squared length already rounded to float.
float QuaternionValue::Length() const noexcept { return std::sqrt(LengthSquared()); }

void QuaternionValue::Normalize() noexcept {
    // The factor is computed before any component changes. A zero quaternion gives an infinite r,
    // and 0 times infinity leaves every component NaN.
    const float r = 1.0f / Length();
    *this = ScaledBy(*this, r);
}

QuaternionValue QuaternionValue::Normalized(QuaternionValue value) noexcept {
    value.Normalize();
    return value;
}

void QuaternionValue::NormalizeRef(const QuaternionValue& value, QuaternionValue& result) noexcept {
    result = Normalized(value);
}

QuaternionValue QuaternionValue::Inverse(QuaternionValue value) noexcept {
    // Dividing the conjugate by the squared length, not the length, makes value times its inverse
    // the identity for non-unit input too. Zero input gives NaN.
    const float r = 1.0f / value.LengthSquared();
    return QuaternionValue(-(r * value.X), -(r * value.Y), -(r * value.Z), r * value.W);
}

void QuaternionValue::InverseRef(const QuaternionValue& value, QuaternionValue& result) noexcept {
    result = Inverse(value);
}

QuaternionValue QuaternionValue::FromAxisAngle(Vec3f axis, float angle) noexcept {
    // A quaternion holds half the rotation angle, in radians. A half turn about (0,1,0) gives s =
    // 1 and c near 0, hence about (0,1,0,0). The axis is used as it comes, so a non-unit axis
    // gives a non-unit quaternion.
    const float half = angle * 0.5f;
    const float s = Narrow(std::sin(Wide(half)));
    const float c = Narrow(std::cos(Wide(half)));
    return QuaternionValue(axis.X * s, axis.Y * s, axis.Z * s, c);
}

void QuaternionValue::FromAxisAngleRef(const Vec3f& axis, float angle, QuaternionValue& result) noexcept {
    result = FromAxisAngle(axis, angle);
}

QuaternionValue QuaternionValue::FromYawPitchRoll(float yaw, float pitch, float roll) noexcept {
    QuaternionValue result;
    FromYawPitchRollRef(yaw, pitch, roll, result);
    return result;
}

// Expanded form of yaw about Y times pitch about X times roll about Z, so roll acts first and yaw
// last. Angles are in radians.
void QuaternionValue::FromYawPitchRollRef(float yaw, float pitch, float roll, QuaternionValue& result) noexcept {
    const float halfRoll = roll * 0.5f;
    const float halfPitch = pitch * 0.5f;
    const float halfYaw = yaw * 0.5f;
    // Each sine and cosine is rounded to float and then widened again, so the products below start
    // from float values; dropping the inner Narrow would change results.
    const double sr = Wide(Narrow(std::sin(Wide(halfRoll))));
    const double cr = Wide(Narrow(std::cos(Wide(halfRoll))));
    const double sp = Wide(Narrow(std::sin(Wide(halfPitch))));
    const double cp = Wide(Narrow(std::cos(Wide(halfPitch))));
    const double sy = Wide(Narrow(std::sin(Wide(halfYaw))));
    const double cy = Wide(Narrow(std::cos(Wide(halfYaw))));
    result = QuaternionValue(Narrow(((cy * sp) * cr) + ((sy * cp) * sr)), Narrow(((sy * cp) * cr) - ((cy * sp) * sr)),
                             Narrow(((cy * cp) * sr) - ((sy * sp) * cr)), Narrow(((cy * cp) * cr) + ((sy * sp) * sr)));
}

QuaternionValue QuaternionValue::FromRotationMatrix(Matrix4 matrix) noexcept {
    QuaternionValue result;
    FromRotationMatrixRef(matrix, result);
    return result;
}

void QuaternionValue::FromRotationMatrixRef(const Matrix4& matrix, QuaternionValue& result) noexcept {
    const Matrix4 m = matrix;
    // (p op q) * h in double, rounded once.
    const auto sumTimes = [](float p, float q, float h) { return Narrow((Wide(p) + Wide(q)) * Wide(h)); };
    const auto differenceTimes = [](float p, float q, float h) { return Narrow((Wide(p) - Wide(q)) * Wide(h)); };

    const float trace = Narrow((Wide(m.M11) + Wide(m.M22)) + Wide(m.M33));
    // For a rotation matrix trace + 1 equals 4·W², so s is 2·W and h is 1 / (4·W), which turns the
    // off-diagonal differences into X, Y and Z. The identity has trace 3, so s = 2, h = 0.25 and W
    // = 1. A positive trace keeps s at 1 or more.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        const float h = 0.5f / s;
        result = QuaternionValue(differenceTimes(m.M23, m.M32, h), differenceTimes(m.M31, m.M13, h),
                                 differenceTimes(m.M12, m.M21, h), s * 0.5f);
    } else if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        // W may be near zero from here on, so the divisor comes from the largest diagonal entry
        // instead; for a rotation matrix that keeps the root's argument near 1 or above. A half
        // turn about X has diagonal 1, -1, -1, so s = 2, X = 1 and W = 0.
        const float s = std::sqrt(Narrow(((1.0 + Wide(m.M11)) - Wide(m.M22)) - Wide(m.M33)));
        const float h = 0.5f / s;
        result = QuaternionValue(0.5f * s, sumTimes(m.M12, m.M21, h), sumTimes(m.M13, m.M31, h),
                                 differenceTimes(m.M23, m.M32, h));
    } else if (m.M22 > m.M33) {
        // With the M11 case ruled out, M22 > M33 is enough to make M22 the largest entry.
        const float s = std::sqrt(Narrow(((1.0 + Wide(m.M22)) - Wide(m.M11)) - Wide(m.M33)));
        const float h = 0.5f / s;
        result = QuaternionValue(sumTimes(m.M21, m.M12, h), 0.5f * s, sumTimes(m.M32, m.M23, h),
                                 differenceTimes(m.M31, m.M13, h));
    } else {
        // M33 is the largest here; a tie between M22 and M33 also ends up in this branch.
        const float s = std::sqrt(Narrow(((1.0 + Wide(m.M33)) - Wide(m.M11)) - Wide(m.M22)));
        const float h = 0.5f / s;
        result = QuaternionValue(sumTimes(m.M31, m.M13, h), sumTimes(m.M32, m.M23, h), 0.5f * s,
                                 differenceTimes(m.M12, m.M21, h));
    }
}

QuaternionValue QuaternionValue::Lerp(QuaternionValue a, QuaternionValue b, float amount) noexcept {
    QuaternionValue result;
    LerpRef(a, b, amount, result);
    return result;
}

void QuaternionValue::LerpRef(const QuaternionValue& a, const QuaternionValue& b, float amount,
                              QuaternionValue& result) noexcept {
    // The amount is not clamped, so values outside 0 to 1 extrapolate.
    const double u = Wide(1.0f - amount);
    const double t = Wide(amount);
    const double d = WideDot(a, b);
    QuaternionValue blended;
    // A quaternion and its negation stand for the same rotation, so a negative dot product
    // subtracts b to take the short way. Blending (0,0,0,1) and (0,0,0,-1) at 0.5 then gives W =
    // 1; plain addition would give zero, which Normalize turns into NaN.
    if (d >= 0.0) {
        blended = QuaternionValue(Narrow(u * Wide(a.X) + t * Wide(b.X)), Narrow(u * Wide(a.Y) + t * Wide(b.Y)),
                                  Narrow(u * Wide(a.Z) + t * Wide(b.Z)), Narrow(u * Wide(a.W) + t * Wide(b.W)));
    } else {
        blended = QuaternionValue(Narrow(u * Wide(a.X) - t * Wide(b.X)), Narrow(u * Wide(a.Y) - t * Wide(b.Y)),
                                  Narrow(u * Wide(a.Z) - t * Wide(b.Z)), Narrow(u * Wide(a.W) - t * Wide(b.W)));
    }
    // Normalising the local keeps a and b intact until the blend is finished, even if result is
    // one of them.
    blended.Normalize();
    result = blended;
}

QuaternionValue QuaternionValue::Slerp(QuaternionValue a, QuaternionValue b, float amount) noexcept {
    QuaternionValue result;
    SlerpRef(a, b, amount, result);
    return result;
}

void QuaternionValue::SlerpRef(const QuaternionValue& a, const QuaternionValue& b, float amount,
                               QuaternionValue& result) noexcept {
    const float d = Narrow(WideDot(a, b));
    // As in LerpRef, a negative dot product selects the short way, here by negating b's weight.
    // Working with the absolute value keeps theta between 0 and a quarter turn.
    const bool flip = d < 0.0f;
    const float e = std::fabs(d);
    float wa = 0.0f;
    float wb = 0.0f;
    // This branch also takes dot products that come out above 1, for which acos would return NaN.
    if (e > 0.999999f) {
        // Nearly parallel: the sines vanish, so blend linearly.
        wa = 1.0f - amount;
        wb = flip ? -amount : amount;
    } else {
        // Weights are sin((1 - amount)·theta) / sin(theta) for a and sin(amount·theta) /
        // sin(theta) for b. With d = -0.5 and amount 0.5, theta is 60 degrees, both sines are 0.5
        // and k is about 1.155, so wa is about 0.577 and wb about -0.577.
        const float theta = Narrow(std::acos(Wide(e)));
        const float k = Narrow(1.0 / std::sin(Wide(theta)));
        const float angleA = Narrow((1.0 - Wide(amount)) * Wide(theta));
        wa = k * Narrow(std::sin(Wide(angleA)));
        float sineB = Narrow(std::sin(Wide(amount * theta)));
        if (flip) {
            sineB = -sineB;
        }
        wb = sineB * k;
    }
    const double wideA = Wide(wa);
    const double wideB = Wide(wb);
    result =
        QuaternionValue(Narrow(wideA * Wide(a.X) + wideB * Wide(b.X)), Narrow(wideA * Wide(a.Y) + wideB * Wide(b.Y)),
                        Narrow(wideA * Wide(a.Z) + wideB * Wide(b.Z)), Narrow(wideA * Wide(a.W) + wideB * Wide(b.W)));
}

// Compares components, not rotations: a quaternion and its negation are unequal although they
// rotate alike.
bool QuaternionValue::Equals(const QuaternionValue& other) const noexcept {
    return X == other.X && Y == other.Y && Z == other.Z && W == other.W;
}

bool QuaternionValue::EqualsObject(const std::any& other) const noexcept {
    // An empty any or one holding another type yields null here, so the answer is false and
    // nothing is thrown.
    const auto* quaternion = std::any_cast<QuaternionValue>(&other);
    return quaternion != nullptr && Equals(*quaternion);
}

std::int32_t QuaternionValue::GetHashCode() const noexcept {
    // The nesting folds the components in from X to W.
    return HashAdd(HashAdd(HashAdd(HashFloat(X), HashFloat(Y)), HashFloat(Z)), HashFloat(W));
}

std::string QuaternionValue::ToString() const {
    return "{X:" + FloatText(X) + " Y:" + FloatText(Y) + " Z:" + FloatText(Z) + " W:" + FloatText(W) + "}";
}

std::string QuaternionValue::DebugText() const {
    // The comparison is exact, so a quaternion that is only nearly the identity is written out as
    // its four numbers, separated by commas and without the labels ToString adds.
    if (*this == Identity()) {
        return std::string(Matrix4::IdentityDebugText);
    }
    constexpr std::string_view separator = ", ";
    std::string text = FloatText(X);
    for (const float component : {Y, Z, W}) {
        text += separator;
        text += FloatText(component);
    }
    return text;
}

QuaternionValue operator+(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    return QuaternionValue::Add(a, b);
}

QuaternionValue operator-(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    return QuaternionValue::Subtract(a, b);
}

QuaternionValue operator-(const QuaternionValue& a) noexcept { return QuaternionValue::Negate(a); }

// Order matters: in a * b the rotation b acts first, the reverse of Concatenate(a, b).
QuaternionValue operator*(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    return QuaternionValue::Multiply(a, b);
}

QuaternionValue operator*(const QuaternionValue& a, float factor) noexcept {
    return QuaternionValue::MultiplyScalar(a, factor);
}

// Multiplies by the inverse of b on the right, so q / q is about the identity for any ordinary
// non-zero q.
QuaternionValue operator/(const QuaternionValue& a, const QuaternionValue& b) noexcept {
    return QuaternionValue::Divide(a, b);
}

bool operator==(const QuaternionValue& a, const QuaternionValue& b) noexcept { return a.Equals(b); }

// Negating Equals keeps the two operators opposite even with NaN, where == is false and != is
// true.
bool operator!=(const QuaternionValue& a, const QuaternionValue& b) noexcept { return !a.Equals(b); }

}  // namespace fw
