/*
 * Pins quaternion arithmetic down to the last bit: expected values are mostly computed in wider
 * precision and narrowed to float at the exact points where the tested code has to narrow.
 * FloatSource supplies repeatable inputs, ReferenceProduct and inline formulas turn them into
 * expected values, ExpectSameBits compares bit patterns, and ExpectNear covers identities that
 * hold only up to rounding. Tests share no state; those that need generated input seed their own
 * source. Reordering an expected formula or moving a rounding step changes what is demanded of the
 * implementation, even where the algebra stays the same.
 */
#include <gtest/gtest.h>

#include <any>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "tests/framework/math/VectorTestSupport.h"

namespace {

using fw::Matrix4;
using fw::QuaternionValue;
using fw::Vec3f;
using fw::Vec4f;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Comparing patterns instead of values separates -0 from +0 and lets a NaN match an identical NaN;
// == on floats does neither.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The expectations are non-fatal, so a mismatch in X still lets Y, Z and W be reported. The
// decimals are only a reading aid: neighbouring floats can print alike while their patterns
// differ.
void ExpectSameBits(const QuaternionValue& actual, const QuaternionValue& expected) {
    EXPECT_EQ(Bits(actual.X), Bits(expected.X)) << "X: " << actual.X << " vs " << expected.X;
    EXPECT_EQ(Bits(actual.Y), Bits(expected.Y)) << "Y: " << actual.Y << " vs " << expected.Y;
    EXPECT_EQ(Bits(actual.Z), Bits(expected.Z)) << "Z: " << actual.Z << " vs " << expected.Z;
    EXPECT_EQ(Bits(actual.W), Bits(expected.W)) << "W: " << actual.W << " vs " << expected.W;
}

// The tolerance is absolute, so it has to suit the size of the components: about 1e-6 for unit
// quaternions, 1e-5 for products whose components can approach 16.
void ExpectNear(const QuaternionValue& actual, const QuaternionValue& expected, float tolerance) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
    EXPECT_NEAR(actual.W, expected.W, tolerance);
}

// Deterministic floats in +-[1, 2) with full mantissas: products are exact in double and the short
// sums below stay exact in long double, so each expected value is rounded exactly once.
class FloatSource {
public:
    explicit FloatSource(std::uint32_t seed) : state_(seed) {}
    float Next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so a seed gives the same sequence
        // on every platform.
        state_ = state_ * 1664525u + 1013904223u;
        const std::uint32_t sign = (state_ >> 31) << 31;
        // 0x3F800000 is the pattern of 1.0f; filling its 23 mantissa bits yields a value from 1 to
        // just under 2. They are taken from state bits 4 to 26 and the sign from bit 31. Zero,
        // infinity and NaN cannot come out, so the tests can divide by a squared length without a
        // check.
        return std::bit_cast<float>(sign | 0x3F800000u | ((state_ >> 4) & 0x7FFFFFu));
    }
    // The language does not fix the order in which the four calls run, so which draw lands in
    // which component may depend on the compiler. Expected values must therefore be derived from
    // the finished quaternion, never from a written-out sequence.
    QuaternionValue NextQuaternion() { return QuaternionValue(Next(), Next(), Next(), Next()); }

private:
    std::uint32_t state_;
};

using Wide = long double;

// Each call marks one rounding step of a reference formula; the expression inside it stays wide.
float Round(Wide value) { return static_cast<float>(value); }

// a (x) b with the cross and dot parts rounded to float, everything else exact until the store.
QuaternionValue ReferenceProduct(const QuaternionValue& a, const QuaternionValue& b) {
    // The rounded part is stored back into a Wide, so the additions that use it below are wide
    // again and round only at their own store.
    const Wide cx = Round(Wide(a.Y) * b.Z - Wide(a.Z) * b.Y);
    const Wide cy = Round(Wide(a.Z) * b.X - Wide(a.X) * b.Z);
    const Wide cz = Round(Wide(a.X) * b.Y - Wide(a.Y) * b.X);
    const Wide d = Round((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z);
    // Traced for a = (0, 0, 1, 0) and b = (1, 0, 0, 0): cy is 1 * 1 - 0 * 0 = 1, the other parts
    // and all terms with W are 0, and the product is (0, 1, 0, 0). Swapping a and b would give (0,
    // -1, 0, 0).
    return QuaternionValue(Round((Wide(a.W) * b.X + Wide(a.X) * b.W) + cx),
                           Round((Wide(a.W) * b.Y + Wide(a.Y) * b.W) + cy),
                           Round((Wide(a.W) * b.Z + Wide(a.Z) * b.W) + cz), Round(Wide(a.W) * b.W - d));
}

TEST(QuaternionValue, ConstructionAndConversion) {
    // Four different values make a swapped component show up in each conversion.
    const QuaternionValue q(1, 2, 3, 4);
    ExpectSameBits(QuaternionValue(Vec3f{1, 2, 3}, 4), q);
    ExpectSameBits(QuaternionValue(Vec4f{1, 2, 3, 4}), q);
    // The default value is all zeros, not the identity rotation, so it has length 0 and cannot be
    // normalised or inverted to finite values.
    ExpectSameBits(QuaternionValue(), QuaternionValue(0, 0, 0, 0));
    ExpectSameBits(QuaternionValue::Identity(), QuaternionValue(0, 0, 0, 1));
    const Vec4f v = q.ToVec4f();
    EXPECT_TRUE(v.X == 1 && v.Y == 2 && v.Z == 3 && v.W == 4);
    float x = 0, y = 0, z = 0, w = 0;
    q.Deconstruct(x, y, z, w);
    EXPECT_TRUE(x == 1 && y == 2 && z == 3 && w == 4);
}

TEST(QuaternionValue, ElementWiseArithmeticAndOperators) {
    const QuaternionValue a(1, 2, 3, 4);
    // The 1e-8f is far below half a float step at 3 (about 1.2e-7), so both 3 + 1e-8 and 3 - 1e-8
    // must round back to exactly 3.
    const QuaternionValue b(0.5f, -0.25f, 1e-8f, 8);
    ExpectSameBits(QuaternionValue::Add(a, b), QuaternionValue(1.5f, 1.75f, 3, 12));
    ExpectSameBits(QuaternionValue::Subtract(a, b), QuaternionValue(0.5f, 2.25f, 3, -4));
    ExpectSameBits(QuaternionValue::Negate(a), QuaternionValue(-1, -2, -3, -4));
    ExpectSameBits(QuaternionValue::MultiplyScalar(a, 0.1f), QuaternionValue(0.1f, 2 * 0.1f, 3 * 0.1f, 4 * 0.1f));
    ExpectSameBits(a + b, QuaternionValue::Add(a, b));
    ExpectSameBits(a - b, QuaternionValue::Subtract(a, b));
    ExpectSameBits(-a, QuaternionValue::Negate(a));
    ExpectSameBits(a * 0.1f, QuaternionValue::MultiplyScalar(a, 0.1f));
    // The operators are only checked against the named functions here; the values of Multiply and
    // Divide are established by the tests that follow.
    ExpectSameBits(a * b, QuaternionValue::Multiply(a, b));
    ExpectSameBits(a / b, QuaternionValue::Divide(a, b));
}

TEST(QuaternionValue, MultiplyRoundsTheCrossAndDotParts) {
    FloatSource source(19);
    // These count how often two plausible but different rounding rules give another X than the
    // reference. If either stayed at 0, the inputs could not tell that rule from the required one
    // and the bit comparison would prove less than it claims.
    int differsFromSingle = 0;
    int differsFromUnrounded = 0;
    for (int round = 0; round < 16; ++round) {
        const QuaternionValue a = source.NextQuaternion();
        const QuaternionValue b = source.NextQuaternion();
        const QuaternionValue expected = ReferenceProduct(a, b);
        ExpectSameBits(QuaternionValue::Multiply(a, b), expected);

        // Plain float arithmetic throughout, so each product and sum rounds; unroundedX below is
        // the opposite extreme, with one rounding at the very end. The reference lies between the
        // two.
        const float singleX = (a.W * b.X + a.X * b.W) + (a.Y * b.Z - a.Z * b.Y);
        differsFromSingle += Bits(singleX) != Bits(expected.X) ? 1 : 0;
        const float unroundedX = Round((Wide(a.W) * b.X + Wide(a.X) * b.W) + (Wide(a.Y) * b.Z - Wide(a.Z) * b.Y));
        differsFromUnrounded += Bits(unroundedX) != Bits(expected.X) ? 1 : 0;
    }
    // The table really tells the rounding rules apart.
    EXPECT_GT(differsFromSingle, 0);
    EXPECT_GT(differsFromUnrounded, 0);

    const QuaternionValue q(0.3f, -0.2f, 0.9f, 0.1f);
    // With the identity on either side the cross and dot parts are 0 and the remaining terms are
    // exact, so q has to come back unchanged to the bit.
    ExpectSameBits(QuaternionValue::Identity() * q, q);
    ExpectSameBits(q * QuaternionValue::Identity(), q);
}

TEST(QuaternionValue, ConcatenateIsTheReversedProductWithoutRoundedParts) {
    FloatSource source(23);
    for (int round = 0; round < 16; ++round) {
        const QuaternionValue a = source.NextQuaternion();
        const QuaternionValue b = source.NextQuaternion();
        // The cross terms have the opposite sign to those in ReferenceProduct, which amounts to
        // the product b * a. Here they enter the sum unrounded, and so does the dot part of W.
        const QuaternionValue expected(
            Round((Wide(a.Z) * b.Y - Wide(a.Y) * b.Z) + (Wide(a.W) * b.X + Wide(a.X) * b.W)),
            Round((Wide(a.X) * b.Z - Wide(a.Z) * b.X) + (Wide(a.W) * b.Y + Wide(a.Y) * b.W)),
            Round((Wide(a.Y) * b.X - Wide(a.X) * b.Y) + (Wide(a.W) * b.Z + Wide(a.Z) * b.W)),
            Round(Wide(a.W) * b.W - ((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z)));
        ExpectSameBits(QuaternionValue::Concatenate(a, b), expected);
        // Only near, because Multiply rounds its cross and dot parts first. Components stay below
        // 16 in magnitude, where a float step is at most about 1e-6, so 1e-5 leaves room for
        // several steps.
        ExpectNear(QuaternionValue::Concatenate(a, b), QuaternionValue::Multiply(b, a), 1e-5f);
    }
}

TEST(QuaternionValue, DivideMultipliesByTheSinglePrecisionInverse) {
    FloatSource source(29);
    for (int round = 0; round < 8; ++round) {
        const QuaternionValue a = source.NextQuaternion();
        const QuaternionValue b = source.NextQuaternion();
        // The squared length is rounded once as a whole. With components of magnitude 1 to 2 it
        // lies between 4 and 16, so the reciprocal is finite.
        const float n = Round(((Wide(b.X) * b.X + Wide(b.Y) * b.Y) + Wide(b.Z) * b.Z) + Wide(b.W) * b.W);
        const float r = 1.0f / n;
        // The inverse is finished in float before the product starts: r rounds, then each
        // component times r rounds again. Dividing each component by n directly could give other
        // bits.
        const QuaternionValue inverse(-(b.X * r), -(b.Y * r), -(b.Z * r), b.W * r);
        // The inverse stands on the right, a * inverse(b). Quaternion products do not commute, so
        // the other order would be a different rotation.
        ExpectSameBits(QuaternionValue::Divide(a, b), ReferenceProduct(a, inverse));
        ExpectNear(QuaternionValue::Divide(b, b), QuaternionValue::Identity(), 1e-6f);
    }
}

TEST(QuaternionValue, LengthsNormalisationAndInverse) {
    // Chosen for a whole-number length: 1 + 4 + 4 + 16 = 25, whose root is exactly 5.
    const QuaternionValue q(1, 2, 2, 4);
    EXPECT_EQ(q.LengthSquared(), 25.0f);
    EXPECT_EQ(q.Length(), 5.0f);
    EXPECT_EQ(QuaternionValue::Dot(q, QuaternionValue(1, 1, 1, 1)), 9.0f);
    float dot = 0;
    QuaternionValue::DotRef(q, q, dot);
    EXPECT_EQ(dot, 25.0f);

    // Through the single-precision reciprocal, not a division per component.
    const float r = 1.0f / 5.0f;
    ExpectSameBits(QuaternionValue::Normalized(q), QuaternionValue(r, 2 * r, 2 * r, 4 * r));
    QuaternionValue inPlace = q;
    inPlace.Normalize();
    ExpectSameBits(inPlace, QuaternionValue::Normalized(q));
    // Length 0 makes the reciprocal infinite, and 0 times infinity is NaN. No exception or
    // fallback to the identity is expected, so callers have to rule out zero length themselves.
    const QuaternionValue zero = QuaternionValue::Normalized(QuaternionValue());
    EXPECT_TRUE(std::isnan(zero.X) && std::isnan(zero.W));

    // The squared length is 4 and its reciprocal 0.25, so W becomes 2 * 0.25 = 0.5. The vector
    // part is negated after scaling, which turns its zeros into -0; the bit comparison insists on
    // that sign.
    ExpectSameBits(QuaternionValue::Inverse(QuaternionValue(0, 0, 0, 2)), QuaternionValue(-0.0f, -0.0f, -0.0f, 0.5f));
    ExpectNear(QuaternionValue::Inverse(q) * q, QuaternionValue::Identity(), 1e-6f);
    EXPECT_FALSE(std::isfinite(QuaternionValue::Inverse(QuaternionValue()).W));

    // Conjugate changes the object itself, whereas Conjugated returns a new value, hence the copy
    // that keeps q intact.
    QuaternionValue conjugate = q;
    conjugate.Conjugate();
    ExpectSameBits(conjugate, QuaternionValue(-1, -2, -2, 4));
    ExpectSameBits(QuaternionValue::Conjugated(q), conjugate);
}

TEST(QuaternionValue, FromAxisAngleDoesNotNormaliseTheAxis) {
    ExpectSameBits(QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, 0), QuaternionValue::Identity());
    const float pi = 3.1415927f;
    const float s = static_cast<float>(std::sin(static_cast<double>(pi * 0.5f)));
    const float c = static_cast<float>(std::cos(static_cast<double>(pi * 0.5f)));
    EXPECT_EQ(s, 1.0f);
    // An axis of length 2 comes through as Z = 2 * 1, where a normalised axis would give 1. W is
    // not 0 but about -4.4e-8, because the float pi is slightly larger than the true value; so c
    // is used rather than a literal.
    ExpectSameBits(QuaternionValue::FromAxisAngle(Vec3f{0, 0, 2}, pi), QuaternionValue(0, 0, 2, c));
    const float angle = 0.7f;
    const float s7 = static_cast<float>(std::sin(static_cast<double>(angle * 0.5f)));
    const float c7 = static_cast<float>(std::cos(static_cast<double>(angle * 0.5f)));
    // The half angle is taken in float, its sine and cosine are computed in double and rounded to
    // float, and only then is the axis scaled.
    ExpectSameBits(QuaternionValue::FromAxisAngle(Vec3f{0.6f, 0, 0.8f}, angle),
                   QuaternionValue(0.6f * s7, 0, 0.8f * s7, c7));
}

TEST(QuaternionValue, FromYawPitchRoll) {
    const float yaw = 0.9f;
    const float sy = static_cast<float>(std::sin(static_cast<double>(yaw * 0.5f)));
    const float cy = static_cast<float>(std::cos(static_cast<double>(yaw * 0.5f)));
    ExpectSameBits(QuaternionValue::FromYawPitchRoll(yaw, 0, 0), QuaternionValue(0, sy, 0, cy));

    // All three: roll about z, then pitch about x, then yaw about y.
    const float pitch = -0.4f, roll = 1.3f;
    // In a product of rotations the right factor acts first, so the roll sits innermost. The
    // comparison has a tolerance because two chained products round at other places than the
    // direct formula.
    const QuaternionValue combined = QuaternionValue::FromYawPitchRoll(yaw, pitch, roll);
    const QuaternionValue expected =
        QuaternionValue::FromAxisAngle(Vec3f{0, 1, 0}, yaw) *
        (QuaternionValue::FromAxisAngle(Vec3f{1, 0, 0}, pitch) * QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, roll));
    ExpectNear(combined, expected, 1e-6f);

    // Each component is one double expression of the sines and cosines, each rounded to float first.
    const auto sine = [](float angle) {
        return static_cast<double>(static_cast<float>(std::sin(static_cast<double>(angle))));
    };
    const auto cosine = [](float angle) {
        return static_cast<double>(static_cast<float>(std::cos(static_cast<double>(angle))));
    };
    const double sr = sine(roll * 0.5f), cr = cosine(roll * 0.5f);
    const double sp = sine(pitch * 0.5f), cp = cosine(pitch * 0.5f);
    const double syw = sine(yaw * 0.5f), cyw = cosine(yaw * 0.5f);
    // The cast on the outside is the single narrowing of the component. The brackets fix the order
    // of the double products and must stay as they are for the bits to agree.
    EXPECT_EQ(Bits(combined.X), Bits(static_cast<float>(((cyw * sp) * cr) + ((syw * cp) * sr))));
    EXPECT_EQ(Bits(combined.Y), Bits(static_cast<float>(((syw * cp) * cr) - ((cyw * sp) * sr))));
    EXPECT_EQ(Bits(combined.Z), Bits(static_cast<float>(((cyw * cp) * sr) - ((syw * sp) * cr))));
    EXPECT_EQ(Bits(combined.W), Bits(static_cast<float>(((cyw * cp) * cr) + ((syw * sp) * sr))));
}

TEST(QuaternionValue, FromRotationMatrixBranches) {
    struct Case {
        const char* name;
        Matrix4 matrix;
        QuaternionValue expected;
    };
    // The value expected when the root term is 2 instead of 4. For the diagonal (-1, -1, -1), 1 +
    // M11 - M22 - M33 = 2 and half its root is 0.5 * sqrt(2).
    const float half = 0.5f * std::sqrt(2.0f);
    // Diagonal matrices isolate the choice of branch, since all off-diagonal terms vanish. The
    // first four are rotations: diagonal (1, -1, -1) has trace -1 and a root term of 4, giving X =
    // 1. The last two are not rotations and serve only to fix the ties: X wins when all three are
    // equal, and Z wins when Y equals Z, so the results there have no unit length.
    const Case cases[] = {
        {"positive trace", Matrix4::Identity(), QuaternionValue(0, 0, 0, 1)},
        {"x largest", Matrix4::Scale(1, -1, -1), QuaternionValue(1, 0, 0, 0)},
        {"y largest", Matrix4::Scale(-1, 1, -1), QuaternionValue(0, 1, 0, 0)},
        {"z largest", Matrix4::Scale(-1, -1, 1), QuaternionValue(0, 0, 1, 0)},
        {"x ties with the larger of y and z", Matrix4::Scale(-1, -1, -1), QuaternionValue(half, 0, 0, 0)},
        {"y ties with z above x", Matrix4::Scale(-1, 0, 0), QuaternionValue(0, 0, half, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QuaternionValue q = QuaternionValue::FromRotationMatrix(c.matrix);
        // Value equality is enough here and accepts a zero of either sign.
        EXPECT_TRUE(q == c.expected) << q.ToString();
    }

    // Branch 1 to the bit: a turn about z.
    const Matrix4 turn = Matrix4::RotationZ(0.8f);
    // The trace is summed in double and rounded once, then 1 is added in float. For 0.8 it is
    // about 2.393, so s is about 1.842 and W about 0.921, the cosine of the half angle 0.4.
    const float t = static_cast<float>((static_cast<double>(turn.M11) + turn.M22) + turn.M33);
    const float s = std::sqrt(t + 1.0f);
    const float h = 0.5f / s;
    const QuaternionValue fromTurn = QuaternionValue::FromRotationMatrix(turn);
    EXPECT_EQ(Bits(fromTurn.W), Bits(s * 0.5f));
    EXPECT_EQ(Bits(fromTurn.Z), Bits(static_cast<float>((static_cast<double>(turn.M12) - turn.M21) * h)));

    // Round trips through every branch (up to sign, which both rotations share).
    const QuaternionValue rotations[] = {
        QuaternionValue::FromAxisAngle(Vec3f{0.6f, 0.8f, 0}, 0.5f),
        QuaternionValue::FromAxisAngle(Vec3f{1, 0, 0}, 3.0f),
        QuaternionValue::FromAxisAngle(Vec3f{0, 1, 0}, 3.0f),
        QuaternionValue::FromAxisAngle(Vec3f{0, 0.6f, 0.8f}, 3.1f),
    };
    // The small turn has a positive trace; the turns near pi have a negative one and lead to X, Y
    // and Z in that order. In the last, Z wins because 0.8 exceeds 0.6 on the axis.
    for (const QuaternionValue& q : rotations) {
        QuaternionValue back = QuaternionValue::FromRotationMatrix(Matrix4::FromQuaternion(q));
        // q and -q describe the same rotation, and the matrix cannot tell which one it came from.
        // Flipping when the dot product is negative puts both on the same side before comparing
        // components.
        if (QuaternionValue::Dot(back, q) < 0) {
            back = -back;
        }
        ExpectNear(back, q, 2e-6f);
    }
}

TEST(QuaternionValue, LerpTakesTheShortWayAndNormalises) {
    // Components of 0.5 give a squared length of exactly 1, so normalising changes nothing. With
    // -q the dot is -1 and the second weight turns negative: 0.5 * q - 0.5 * (-q) = q.
    const QuaternionValue q(0.5f, -0.5f, 0.5f, 0.5f);
    ExpectSameBits(QuaternionValue::Lerp(q, -q, 0.5f), q);
    ExpectSameBits(QuaternionValue::Lerp(q, q, 0.25f), q);

    FloatSource source(31);
    for (int round = 0; round < 8; ++round) {
        const QuaternionValue a = source.NextQuaternion();
        const QuaternionValue b = source.NextQuaternion();
        // 0.375 and 1 - 0.375 = 0.625 need only a few mantissa bits, so the weighted terms are
        // exact in the wide type.
        const float amount = 0.375f;
        const Wide u = 1.0f - amount;
        const Wide d = ((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z) + Wide(a.W) * b.W;
        // A dot product of exactly 0 counts as the near side, so b is not flipped.
        const Wide sign = d >= 0 ? 1 : -1;
        const QuaternionValue blended(Round(u * a.X + sign * amount * b.X), Round(u * a.Y + sign * amount * b.Y),
                                      Round(u * a.Z + sign * amount * b.Z), Round(u * a.W + sign * amount * b.W));
        // Taken from the blended components after they were rounded to float, not from the exact
        // blend. The inputs have lengths between 2 and 4, so the normalisation does real work.
        const float lengthSquared =
            Round(((Wide(blended.X) * blended.X + Wide(blended.Y) * blended.Y) + Wide(blended.Z) * blended.Z) +
                  Wide(blended.W) * blended.W);
        const float r = 1.0f / std::sqrt(lengthSquared);
        ExpectSameBits(QuaternionValue::Lerp(a, b, amount),
                       QuaternionValue(blended.X * r, blended.Y * r, blended.Z * r, blended.W * r));
    }
}

TEST(QuaternionValue, SlerpFollowsTheArc) {
    const QuaternionValue q(0.5f, -0.5f, 0.5f, 0.5f);
    // Nearly parallel: the linear weights; with -q the flip makes 0.5 q + (-0.5)(-q) = q.
    ExpectSameBits(QuaternionValue::Slerp(q, -q, 0.5f), q);
    ExpectSameBits(QuaternionValue::Slerp(q, q, 0.0f), q);

    const QuaternionValue a = QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, 0.2f);
    const QuaternionValue b = QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, 1.0f);
    // Both turns share the z axis, so halfway between 0.2 and 1.0 is 0.6. Using -b must give the
    // same answer, since it is the same rotation with a negative dot product.
    ExpectNear(QuaternionValue::Slerp(a, b, 0.5f), QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, 0.6f), 1e-6f);
    ExpectNear(QuaternionValue::Slerp(a, -b, 0.5f), QuaternionValue::FromAxisAngle(Vec3f{0, 0, 1}, 0.6f), 1e-6f);
    ExpectNear(QuaternionValue::Slerp(a, b, 0.0f), a, 1e-6f);
    ExpectNear(QuaternionValue::Slerp(a, b, 1.0f), b, 1e-6f);

    // The weights to the bit, from the rounded angle and the rounded reciprocal sine.
    const float amount = 0.3f;
    // The dot product is the cosine of the angle between the quaternions, which is half the turn
    // between them: 0.5 - 0.1 = 0.4. At 0.3 of the way the half angle is 0.1 + 0.12 = 0.22, a turn
    // of 0.44.
    const float d = Round(((Wide(a.X) * b.X + Wide(a.Y) * b.Y) + Wide(a.Z) * b.Z) + Wide(a.W) * b.W);
    const float theta = static_cast<float>(std::acos(static_cast<double>(d)));
    const float k = static_cast<float>(1.0 / std::sin(static_cast<double>(theta)));
    // The two angles round differently: this one is a double product narrowed afterwards, while
    // amount * theta in wb is a float product. Making them alike can shift the last bit.
    const float angleA = static_cast<float>((1.0 - amount) * static_cast<double>(theta));
    const float wa = k * static_cast<float>(std::sin(static_cast<double>(angleA)));
    const float wb = static_cast<float>(std::sin(static_cast<double>(amount * theta))) * k;
    const QuaternionValue slerped = QuaternionValue::Slerp(a, b, amount);
    // Only Z and W are compared, because X and Y are 0 for turns about z and say nothing about the
    // weights.
    EXPECT_EQ(Bits(slerped.Z), Bits(static_cast<float>(static_cast<double>(wa) * a.Z + static_cast<double>(wb) * b.Z)));
    EXPECT_EQ(Bits(slerped.W), Bits(static_cast<float>(static_cast<double>(wa) * a.W + static_cast<double>(wb) * b.W)));
}

TEST(QuaternionValue, ByReferenceFormsMatchValueFormsAlsoWhenAliased) {
    // Pairs a value form with the form that writes its last parameter. When that output is also an
    // input, storing X before Y is computed would spoil the later components. Forms with an extra
    // scalar are wrapped in lambdas that fix it to the same number on both sides.
    const fw::testing::BinaryFormPairs<QuaternionValue> binaries{
        {[](auto& a, auto& b) { return QuaternionValue::Add(a, b); }, &QuaternionValue::AddRef},
        {[](auto& a, auto& b) { return QuaternionValue::Subtract(a, b); }, &QuaternionValue::SubtractRef},
        {[](auto& a, auto& b) { return QuaternionValue::Multiply(a, b); }, &QuaternionValue::MultiplyRef},
        {[](auto& a, auto& b) { return QuaternionValue::Divide(a, b); }, &QuaternionValue::DivideRef},
        {[](auto& a, auto& b) { return QuaternionValue::Concatenate(a, b); }, &QuaternionValue::ConcatenateRef},
        {[](auto& a, auto& b) { return QuaternionValue::Lerp(a, b, 0.3f); },
         [](auto& a, auto& b, auto& r) { QuaternionValue::LerpRef(a, b, 0.3f, r); }},
        {[](auto& a, auto& b) { return QuaternionValue::Slerp(a, b, 0.3f); },
         [](auto& a, auto& b, auto& r) { QuaternionValue::SlerpRef(a, b, 0.3f, r); }},
    };
    // The matrix conversion goes through FromQuaternion so that it fits the one-quaternion shape
    // of this table.
    const fw::testing::UnaryFormPairs<QuaternionValue> unaries{
        {[](auto& a) { return QuaternionValue::Negate(a); }, &QuaternionValue::NegateRef},
        {[](auto& a) { return QuaternionValue::Conjugated(a); }, &QuaternionValue::ConjugateRef},
        {[](auto& a) { return QuaternionValue::Normalized(a); }, &QuaternionValue::NormalizeRef},
        {[](auto& a) { return QuaternionValue::Inverse(a); }, &QuaternionValue::InverseRef},
        {[](auto& a) { return QuaternionValue::MultiplyScalar(a, 0.7f); },
         [](auto& a, auto& r) { QuaternionValue::MultiplyScalarRef(a, 0.7f, r); }},
        {[](auto& a) { return QuaternionValue::FromRotationMatrix(Matrix4::FromQuaternion(a)); },
         [](auto& a, auto& r) { QuaternionValue::FromRotationMatrixRef(Matrix4::FromQuaternion(a), r); }},
    };
    // Neither input has exact unit length (squared lengths about 0.996 and 0.99), so normalising
    // and inverting have something to change. Their dot product is about -0.49, which sends Lerp
    // and Slerp through the sign flip.
    const QuaternionValue a(0.2f, -0.4f, 0.6f, 0.66f);
    const QuaternionValue b(-0.5f, 0.1f, 0.3f, -0.8f);
    fw::testing::ExpectByReferenceMatchesValueAliased(binaries, unaries, a, b, ExpectSameBits);
    QuaternionValue out;
    // No quaternion goes in, so there is nothing to alias. The second call reuses out and has to
    // replace all of its previous contents.
    QuaternionValue::FromAxisAngleRef(Vec3f{0, 1, 0}, 0.4f, out);
    ExpectSameBits(out, QuaternionValue::FromAxisAngle(Vec3f{0, 1, 0}, 0.4f));
    QuaternionValue::FromYawPitchRollRef(0.1f, 0.2f, 0.3f, out);
    ExpectSameBits(out, QuaternionValue::FromYawPitchRoll(0.1f, 0.2f, 0.3f));
}

TEST(QuaternionValue, EqualityHashAndText) {
    const QuaternionValue withNaN(kNaN, 0, 0, 1);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(QuaternionValue(-0.0f, 0, 0, 1) == QuaternionValue::Identity());
    // Values that compare equal must hash equally, so -0 has to contribute the same as +0.
    EXPECT_EQ(QuaternionValue(-0.0f, 0, 0, 1).GetHashCode(), QuaternionValue::Identity().GetHashCode());
    // The hash adds the bit patterns of the components, with a NaN of either sign counted as
    // 0x7F800000. The sum is 0xFF000000, above the signed 32-bit range, hence the unsigned
    // comparison.
    EXPECT_EQ(static_cast<std::uint32_t>(QuaternionValue(1, 2, 0, -kNaN).GetHashCode()),
              0x3F800000u + 0x40000000u + 0x7F800000u);
    // A sum ignores order, so permuted components collide. That is allowed for a hash but matters
    // when such values are used as keys.
    EXPECT_EQ(QuaternionValue(1, 2, 3, 4).GetHashCode(), QuaternionValue(4, 3, 2, 1).GetHashCode());

    EXPECT_TRUE(QuaternionValue(1, 2, 3, 4).EqualsObject(std::any(QuaternionValue(1, 2, 3, 4))));
    // The held type must match; equal numbers in a Vec4f are not enough, and an empty any equals
    // nothing.
    EXPECT_FALSE(QuaternionValue(1, 2, 3, 4).EqualsObject(std::any(Vec4f{1, 2, 3, 4})));
    EXPECT_FALSE(QuaternionValue::Identity().EqualsObject(std::any()));

    EXPECT_EQ(QuaternionValue(1, -2.5f, 0, 4).ToString(), "{X:1 Y:-2.5 Z:0 W:4}");
    // The identity shares its debug text with the identity matrix, while other values print as a
    // plain list without the labels of ToString.
    EXPECT_EQ(QuaternionValue::Identity().DebugText(), Matrix4::Identity().DebugText());
    EXPECT_EQ(QuaternionValue(1, 2, 3, 4).DebugText(), "1, 2, 3, 4");
}

}  // namespace
