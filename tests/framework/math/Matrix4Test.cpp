/*
 * Checks matrix arithmetic, builders, decomposition, hashing and text forms, to the exact bit
 * where the rounding is prescribed and within a tolerance where errors add up. Matrices are
 * flattened row by row into 16 floats and compared against values worked out by hand or recomputed
 * in wider precision, with repeatable pseudo-random operands where variety matters. Vectors are
 * rows: translation sits in the fourth row, and in a product the left factor acts first.
 * By-reference forms are checked against the value forms, so a wrong value form has to be caught
 * by its own test. Tests share only constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/IntRect.h"
#include "framework/math/Matrix4.h"
#include "tests/framework/math/VectorTestSupport.h"

namespace {

using fw::Matrix4;
using fw::QuaternionValue;
using fw::Vec3f;
using fw::Vec4f;

// kNaN serves the argument, equality, hash and text tests; kInf is the far distance of the
// infinite perspective projections.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Row-major order: the element in row i, column j (from 0) lands at i * 4 + j. The expected-value
// loops below index by this rule.
std::array<float, 16> Elements(const Matrix4& m) {
    return {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24,
            m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44};
}

// Inverse of Elements. It assigns the fields one by one instead of calling the 16-value
// constructor, so the constructor test has an independent reference. FromElements({}) gives
// sixteen zeros.
Matrix4 FromElements(const std::array<float, 16>& e) {
    Matrix4 m;
    m.M11 = e[0], m.M12 = e[1], m.M13 = e[2], m.M14 = e[3];
    m.M21 = e[4], m.M22 = e[5], m.M23 = e[6], m.M24 = e[7];
    m.M31 = e[8], m.M32 = e[9], m.M33 = e[10], m.M34 = e[11];
    m.M41 = e[12], m.M42 = e[13], m.M43 = e[14], m.M44 = e[15];
    return m;
}

// Comparing bits tells -0 from +0 and lets a NaN equal itself when the payload matches; operator==
// on floats does neither.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Stricter than ==: an expected 0 fails against -0, so expected values must carry the right zero
// sign. EXPECT rather than ASSERT keeps the loop going, so one run reports every differing
// element.
void ExpectSameBits(const Matrix4& actual, const Matrix4& expected) {
    const auto a = Elements(actual);
    const auto e = Elements(expected);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(Bits(a[i]), Bits(e[i])) << "element " << i << ": " << a[i] << " vs " << e[i];
    }
}

// The tolerance is absolute and applies to single elements, so it suits matrices whose elements
// are around 1 in size. A NaN in either matrix fails, because its difference is never within the
// tolerance.
void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance) {
    const auto a = Elements(actual);
    const auto e = Elements(expected);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(a[i], e[i], tolerance) << "element " << i;
    }
}

// Deterministic floats in +-[1, 2) with full 24-bit mantissas: their products are exact in double
// and four-term sums of them stay exact in long double, so the test can round the exact value once.
class FloatSource {
public:
    // Equal seeds give equal sequences, so a failing round can be reproduced. The seed itself is
    // never turned into a float, since Next steps the state first.
    explicit FloatSource(std::uint32_t seed) : state_(seed) {}
    float Next() {
        // Linear congruential step; unsigned arithmetic makes the wrap modulo 2^32 well defined.
        state_ = state_ * 1664525u + 1013904223u;
        // Bit 31 of the state becomes the sign and bits 4 to 26 the mantissa, under the fixed
        // exponent of 1.0. Mantissa 0 gives 1.0 and 0x7FFFFF gives the float just below 2, so
        // zero, infinity and NaN cannot occur. The lowest four bits are dropped because they
        // repeat with very short periods in such a generator.
        const std::uint32_t sign = (state_ >> 31) << 31;
        return std::bit_cast<float>(sign | 0x3F800000u | ((state_ >> 4) & 0x7FFFFFu));
    }
    // Draws sixteen values in row order and advances the shared state, so two calls in a row give
    // different operands.
    Matrix4 NextMatrix() {
        std::array<float, 16> e{};
        for (float& x : e) {
            x = Next();
        }
        return FromElements(e);
    }

private:
    std::uint32_t state_;
};

// Row vector times matrix with an implied w of 1. The resulting w is neither computed nor divided
// out, so use it only with matrices whose fourth column is (0, 0, 0, 1), such as rotations and
// views.
Vec3f TransformPoint(const Vec3f& p, const Matrix4& m) {
    return Vec3f{p.X * m.M11 + p.Y * m.M21 + p.Z * m.M31 + m.M41, p.X * m.M12 + p.Y * m.M22 + p.Z * m.M32 + m.M42,
                 p.X * m.M13 + p.Y * m.M23 + p.Z * m.M33 + m.M43};
}

// The element at linear index i is i + 1. As the values are distinct, a swapped or misplaced
// element shows up. Tests that modify it work on a copy.
const Matrix4 kSample(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

TEST(Matrix4, ConstructorsAndIdentity) {
    const Matrix4 fromRows(Vec4f{1, 2, 3, 4}, Vec4f{5, 6, 7, 8}, Vec4f{9, 10, 11, 12}, Vec4f{13, 14, 15, 16});
    ExpectSameBits(fromRows, kSample);
    // A default-constructed matrix is all zeros, not the identity. The singular-inverse and hash
    // tests build on this.
    ExpectSameBits(Matrix4(), FromElements({}));
    ExpectSameBits(Matrix4::Identity(), FromElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    const std::array<float, 16> array = kSample.ToFloatArray();
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(array[i], static_cast<float>(i + 1));
    }
}

TEST(Matrix4, ElementAccessChecksTheCombinedIndex) {
    Matrix4 m = kSample;
    for (std::int32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(m.GetElement(i), static_cast<float>(i + 1));
    }
    // Only the combined index row * 4 + column is checked, not the column alone: (0, 5) gives 5,
    // which is M22 in the next row.
    EXPECT_EQ(m.GetElementAt(0, 5), m.M22);
    EXPECT_EQ(m.GetElementAt(3, 3), m.M44);
    m.SetElementAt(2, 1, 99.0f);
    EXPECT_EQ(m.M32, 99.0f);
    m.SetElement(15, -1.0f);
    EXPECT_EQ(m.M44, -1.0f);

    const Matrix4 before = m;
    EXPECT_THROW(m.GetElement(16), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(m.GetElement(-1), fw::ArgumentOutOfRangeError);
    // 4 * 4 + 0 = 16 is one past the end; in the next line -1 * 4 + 3 = -1 is one before the
    // start.
    EXPECT_THROW(m.GetElementAt(4, 0), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(m.GetElementAt(-1, 3), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(m.SetElement(16, 5.0f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(m.SetElement(std::numeric_limits<std::int32_t>::min(), 5.0f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(m.SetElementAt(0, 16, 5.0f), fw::ArgumentOutOfRangeError);
    // The rejected writes must have thrown before storing anything.
    ExpectSameBits(m, before);
}

TEST(Matrix4, DirectionAccessorsTouchOnlyTheFirstThreeColumns) {
    Matrix4 m = kSample;
    // Right, Up and Backward are rows 1 to 3 as stored; Left, Down and Forward are the same rows
    // negated. Hence Left().Z is -M13 = -3 and Forward().Y is -M32 = -10.
    EXPECT_EQ(m.Right().Y, 2.0f);
    EXPECT_EQ(m.Left().Z, -3.0f);
    EXPECT_EQ(m.Down().X, -5.0f);
    EXPECT_EQ(m.Forward().Y, -10.0f);
    EXPECT_EQ(m.Backward().Z, 11.0f);
    EXPECT_EQ(m.Translation().X, 13.0f);

    // The setters for the negated directions negate on the way in, so SetLeft(1, 2, 3) stores (-1,
    // -2, -3) in row 1. The fourth column 4, 8, 12, 16 has to survive both rounds of setters.
    m.SetLeft(Vec3f{1, 2, 3});
    m.SetDown(Vec3f{4, 5, 6});
    m.SetForward(Vec3f{7, 8, 9});
    m.SetTranslation(Vec3f{10, 11, 12});
    ExpectSameBits(m, Matrix4(-1, -2, -3, 4, -4, -5, -6, 8, -7, -8, -9, 12, 10, 11, 12, 16));
    m.SetRight(Vec3f{1, 1, 1});
    m.SetUp(Vec3f{2, 2, 2});
    m.SetBackward(Vec3f{3, 3, 3});
    ExpectSameBits(m, Matrix4(1, 1, 1, 4, 2, 2, 2, 8, 3, 3, 3, 12, 10, 11, 12, 16));
}

TEST(Matrix4, ElementWiseArithmeticIsSinglePrecision) {
    const Matrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Matrix4 b(0.5f, 0.25f, 3, 1e-8f, 2, 2, 2, 2, 4, 4, 4, 4, -1, -2, -3, -4);
    std::array<float, 16> sum{}, difference{}, negation{}, quotient{}, scaled{}, divided{};
    const auto ea = Elements(a);
    const auto eb = Elements(b);
    for (std::size_t i = 0; i < 16; ++i) {
        sum[i] = ea[i] + eb[i];
        difference[i] = ea[i] - eb[i];
        negation[i] = -ea[i];
        // Dividing two matrices works element by element and involves no inverse. No element of b
        // is zero, so the quotients stay finite.
        quotient[i] = ea[i] / eb[i];
        scaled[i] = ea[i] * 0.1f;
        // The reciprocal is rounded to float first and the product is rounded again; ea[i] / 3.0f
        // would differ in the last bit for some elements.
        divided[i] = ea[i] * (1.0f / 3.0f);
    }
    ExpectSameBits(Matrix4::Add(a, b), FromElements(sum));
    ExpectSameBits(Matrix4::Subtract(a, b), FromElements(difference));
    ExpectSameBits(Matrix4::Negate(a), FromElements(negation));
    ExpectSameBits(Matrix4::Divide(a, b), FromElements(quotient));
    ExpectSameBits(Matrix4::MultiplyScalar(a, 0.1f), FromElements(scaled));
    ExpectSameBits(Matrix4::DivideScalar(a, 3.0f), FromElements(divided));
    // Division by a scalar goes through the rounded reciprocal: 5 * (1/3) is one ulp above 5/3.
    EXPECT_EQ(Bits(Matrix4::DivideScalar(a, 3.0f).M21), 0x3FD55556u);
    EXPECT_EQ(Bits(5.0f / 3.0f), 0x3FD55555u);
    // 1 + 1e-8 stays 1 in single precision.
    EXPECT_EQ(Matrix4::Add(a, b).M14, 4.0f);

    // The operators must agree with the named functions to the bit, so they may not take a
    // different rounding path.
    ExpectSameBits(a + b, Matrix4::Add(a, b));
    ExpectSameBits(a - b, Matrix4::Subtract(a, b));
    ExpectSameBits(-a, Matrix4::Negate(a));
    ExpectSameBits(a / b, Matrix4::Divide(a, b));
    ExpectSameBits(a * 0.1f, Matrix4::MultiplyScalar(a, 0.1f));
    ExpectSameBits(a / 3.0f, Matrix4::DivideScalar(a, 3.0f));
    ExpectSameBits(a * b, Matrix4::Multiply(a, b));
}

TEST(Matrix4, LerpRoundsTheWholeFormulaOnce) {
    FloatSource source(7);
    for (int round = 0; round < 8; ++round) {
        const Matrix4 a = source.NextMatrix();
        const Matrix4 b = source.NextMatrix();
        // Next has a magnitude in [1, 2), so t falls in [0, 1), and the subtraction is exact.
        const float t = std::fabs(source.Next()) - 1.0f;
        const auto ea = Elements(a);
        const auto eb = Elements(b);
        std::array<float, 16> expected{};
        for (std::size_t i = 0; i < 16; ++i) {
            // The reference is exact before the cast. b - a is a multiple of 2^-23 below 4 in
            // magnitude (25 bits), t has at most 23 bits, and adding x keeps the result a multiple
            // of 2^-46 below 2, about 47 bits. That fits even a 53-bit mantissa, so the cast is
            // the only rounding.
            const long double x = ea[i];
            expected[i] = static_cast<float>(x + (static_cast<long double>(eb[i]) - x) * t);
        }
        ExpectSameBits(Matrix4::Lerp(a, b, t), FromElements(expected));
    }
}

TEST(Matrix4, MultiplySumsInDoubleAndRoundsOnce) {
    FloatSource source(42);
    // Counts elements where plain float accumulation gives another result than a single final
    // rounding.
    int differsFromSingle = 0;
    for (int round = 0; round < 8; ++round) {
        const Matrix4 a = source.NextMatrix();
        const Matrix4 b = source.NextMatrix();
        const auto ea = Elements(a);
        const auto eb = Elements(b);
        std::array<float, 16> expected{};
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                // Each product is a multiple of 2^-46 below 4 in magnitude, so the sum of four
                // stays below 16 and needs at most 50 bits. It is therefore exact, and the cast to
                // float below rounds once.
                long double exact = 0.0L;
                float single = 0.0f;
                for (std::size_t k = 0; k < 4; ++k) {
                    exact += static_cast<long double>(ea[i * 4 + k]) * eb[k * 4 + j];
                    // Rounds along the way, as an implementation working purely in float could. It
                    // never feeds the expected matrix; it only shows that the operands can expose
                    // such an implementation.
                    single += ea[i * 4 + k] * eb[k * 4 + j];
                }
                expected[i * 4 + j] = static_cast<float>(exact);
                differsFromSingle += Bits(single) != Bits(expected[i * 4 + j]) ? 1 : 0;
            }
        }
        ExpectSameBits(Matrix4::Multiply(a, b), FromElements(expected));
    }
    // The table really separates the rounding rules.
    EXPECT_GT(differsFromSingle, 0);
}

TEST(Matrix4, IdentityIsNeutralInBothOrders) {
    FloatSource source(3);
    const Matrix4 m = source.NextMatrix();
    // Bit comparison is fair here because the source never yields zero. A -0 element could come
    // back as +0 once the +0 products are added.
    ExpectSameBits(Matrix4::Identity() * m, m);
    ExpectSameBits(m * Matrix4::Identity(), m);
}

TEST(Matrix4, TransposeSwapsRowsAndColumns) {
    ExpectSameBits(Matrix4::Transpose(kSample), Matrix4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}

TEST(Matrix4, DeterminantOfAnIntegerMatrix) {
    // Upper triangular times a row swap: det = -(2 * 3 * 4 * 5).
    const Matrix4 m(0, 3, 7, 1, 2, 9, 4, 4, 0, 0, 4, 6, 0, 0, 0, 5);
    // The upper left 2x2 block gives 0 * 9 - 3 * 2 = -6, and the lower diagonal gives 4 * 5 = 20,
    // hence -120. Such small integers are exact in float, so no tolerance is needed.
    EXPECT_EQ(m.Determinant(), -120.0f);
    EXPECT_EQ(Matrix4::Identity().Determinant(), 1.0f);
    EXPECT_EQ(Matrix4::Scale(2, 3, 4).Determinant(), 24.0f);
}

TEST(Matrix4, DeterminantRoundsMinorsButDeterminantWithMinorsDoesNot) {
    // True determinant a*a - c = 2^-46, with a = 1 + 2^-23 and c = 1 + 2^-22. Rounding the minor a*a
    // to float gives exactly c, so the rounded-minor determinant cancels to 0.
    const float a = 1.0f + std::ldexp(1.0f, -23);
    // a * a is 1 + 2^-22 + 2^-46, which needs 47 bits. Float keeps 24, so the last term is lost
    // and c is what remains.
    const float c = 1.0f + std::ldexp(1.0f, -22);
    // The layout leaves two nonzero terms in the expansion by row pairs: minor 12 of the upper
    // rows (1) times minor 34 of the lower rows (a * a), less minor 24 of the upper rows (1) times
    // minor 13 of the lower rows (c).
    const Matrix4 m(1, 0, 0, -1, 0, 1, 0, 0, c, 0, a, 0, 0, 0, 1, a);
    EXPECT_EQ(Bits(m.Determinant()), Bits(0.0f));

    float det = 0, a12 = 0, a13 = 0, a14 = 0, a23 = 0, a24 = 0, a34 = 0;
    float b12 = 0, b13 = 0, b14 = 0, b23 = 0, b24 = 0, b34 = 0;
    Matrix4::DeterminantWithMinors(m, det, a12, a13, a14, a23, a24, a34, b12, b13, b14, b23, b24, b34);
    // The determinant uses the minors before they are rounded, so the 2^-46 survives here although
    // it vanished in Determinant().
    EXPECT_EQ(det, std::ldexp(1.0f, -46));
    // The returned minors are rounded to float even though the determinant is not built from the
    // rounded values. That is why b34, exactly a * a, is expected as c.
    const std::array<float, 12> minors{a12, a13, a14, a23, a24, a34, b12, b13, b14, b23, b24, b34};
    // Rows 1, 2: (1,0,0,-1), (0,1,0,0); rows 3, 4: (c,0,a,0), (0,0,1,a).
    const std::array<float, 12> expected{1, 0, 0, 0, 1, 0, 0, c, c * a, 0, 0, c};
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Bits(minors[i]), Bits(expected[i])) << "minor " << i;
    }
}

TEST(Matrix4, InvertMultipliesCofactorsByTheRoundedReciprocal) {
    // det = 3; the adjugate (cofactors already transposed) worked out by hand.
    const Matrix4 m(5, 1, 0, 0, 2, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1);
    // Check by multiplying back: row 1 of m, (5, 1, 0, 0), times the first column here, (1, -2, 0,
    // 3), gives 3, and row 4, (1, 2, 3, 1), gives 1 - 4 + 0 + 3 = 0.
    const std::array<float, 16> adjugate{1, -1, 0, 0, -2, 5, 0, 0, 0, 0, 3, 0, 3, -9, -9, 3};
    const float inv = 1.0f / 3.0f;
    std::array<float, 16> expected{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Two roundings, first the reciprocal and then the product. Dividing each cofactor by 3
        // would round only once and give other bits for the 5.
        expected[i] = adjugate[i] * inv;
    }
    const auto actual = Elements(Matrix4::Invert(m));
    for (std::size_t i = 0; i < 16; ++i) {
        // Zero cofactors may carry either sign.
        if (expected[i] == 0.0f) {
            // Float equality accepts both zeros, which the bit comparison in the other branch
            // would not.
            EXPECT_EQ(actual[i], 0.0f) << "element " << i;
        } else {
            EXPECT_EQ(Bits(actual[i]), Bits(expected[i])) << "element " << i;
        }
    }
    const Matrix4 inverse = Matrix4::Invert(m);
    EXPECT_EQ(Bits(inverse.M22), 0x3FD55556u);  // not the correctly rounded 5/3
}

TEST(Matrix4, InvertOfSingularAndRotationMatrices) {
    // A singular matrix raises no error. The reciprocal of determinant 0 is infinite, and
    // multiplied by the zero cofactors it gives NaN, so callers must test the result or the
    // determinant themselves.
    for (const float x : Elements(Matrix4::Invert(Matrix4()))) {
        EXPECT_FALSE(std::isfinite(x));
    }
    const Matrix4 rotation = Matrix4::RotationX(0.7f) * Matrix4::RotationY(-0.3f) * Matrix4::RotationZ(2.0f);
    // The rows of a pure rotation are orthonormal, so its inverse is its transpose. The tolerance
    // is only a little above the float epsilon.
    ExpectNear(Matrix4::Invert(rotation), Matrix4::Transpose(rotation), 2e-7f);

    FloatSource source(11);
    for (int round = 0; round < 6; ++round) {
        const Matrix4 general = source.NextMatrix();
        // The error of an inverse grows as the determinant nears zero, so nearly singular draws
        // are skipped to keep the fixed tolerance meaningful.
        if (std::fabs(general.Determinant()) < 0.5f) {
            continue;
        }
        ExpectNear(general * Matrix4::Invert(general), Matrix4::Identity(), 2e-5f);
    }
}

// Each value form against its by-reference form with a separate output and with the output being
// each of the inputs.
TEST(Matrix4, ByReferenceFormsMatchValueFormsAlsoWhenAliased) {
    // Pairs a value form with its by-reference form in one common shape: two inputs and an output.
    // Lerp's extra parameter does not fit that shape, so lambdas fix it at 0.3 on both sides.
    const fw::testing::BinaryFormPairs<Matrix4> binaries{
        {[](auto& a, auto& b) { return Matrix4::Add(a, b); }, &Matrix4::AddRef},
        {[](auto& a, auto& b) { return Matrix4::Subtract(a, b); }, &Matrix4::SubtractRef},
        {[](auto& a, auto& b) { return Matrix4::Divide(a, b); }, &Matrix4::DivideRef},
        {[](auto& a, auto& b) { return Matrix4::Multiply(a, b); }, &Matrix4::MultiplyRef},
        {[](auto& a, auto& b) { return Matrix4::Lerp(a, b, 0.3f); },
         [](auto& a, auto& b, auto& r) { Matrix4::LerpRef(a, b, 0.3f, r); }},
    };
    // In-place use matters most for Transpose and Invert, where an output element depends on input
    // elements at other positions: writing M12 before M21 has been read would lose a value. The
    // scalar forms fix their factor through lambdas, as Lerp does above.
    const fw::testing::UnaryFormPairs<Matrix4> unaries{
        {[](auto& a) { return Matrix4::Negate(a); }, &Matrix4::NegateRef},
        {[](auto& a) { return Matrix4::Transpose(a); }, &Matrix4::TransposeRef},
        {[](auto& a) { return Matrix4::Invert(a); }, &Matrix4::InvertRef},
        {[](auto& a) { return Matrix4::MultiplyScalar(a, 0.7f); },
         [](auto& a, auto& r) { Matrix4::MultiplyScalarRef(a, 0.7f, r); }},
        {[](auto& a) { return Matrix4::DivideScalar(a, 0.7f); },
         [](auto& a, auto& r) { Matrix4::DivideScalarRef(a, 0.7f, r); }},
    };
    FloatSource source(5);
    const Matrix4 a = source.NextMatrix();
    const Matrix4 b = source.NextMatrix();
    fw::testing::ExpectByReferenceMatchesValueAliased(binaries, unaries, a, b, ExpectSameBits);
    Matrix4 square = a;
    // Both inputs and the output are one object. MultiplyRef must finish reading before it writes,
    // otherwise a new M11 would enter the later sums of row 1.
    Matrix4::MultiplyRef(square, square, square);
    ExpectSameBits(square, a * a);
}

TEST(Matrix4, DecomposeRecoversScaleRotationAndTranslation) {
    Vec3f scale, translation;
    QuaternionValue rotation;
    // With row vectors this scales first and translates last, the order Decompose undoes. Without
    // a rotation the results are exact, so they are compared with ==.
    const Matrix4 exact = Matrix4::Scale(2, 3, 4) * Matrix4::FromTranslation(5, 6, 7);
    // ASSERT stops the test here, because the outputs describe a full decomposition only when the
    // call returns true.
    ASSERT_TRUE(exact.Decompose(scale, rotation, translation));
    EXPECT_EQ(scale.X, 2.0f);
    EXPECT_EQ(scale.Y, 3.0f);
    EXPECT_EQ(scale.Z, 4.0f);
    EXPECT_TRUE(rotation == QuaternionValue::Identity());
    EXPECT_EQ(translation.Z, 7.0f);

    const Matrix4 turned = Matrix4::Scale(2, 3, 4) * Matrix4::RotationZ(0.5f) * Matrix4::FromTranslation(1, 2, 3);
    ASSERT_TRUE(turned.Decompose(scale, rotation, translation));
    EXPECT_NEAR(scale.X, 2.0f, 1e-6f);
    EXPECT_NEAR(scale.Y, 3.0f, 1e-6f);
    EXPECT_NEAR(scale.Z, 4.0f, 1e-6f);
    // A unit quaternion holds half the angle: a turn of 0.5 about z is (0, 0, sin 0.25, cos 0.25).
    EXPECT_NEAR(rotation.Z, std::sin(0.25f), 1e-6f);
    EXPECT_NEAR(rotation.W, std::cos(0.25f), 1e-6f);
}

// A mirror has a negative 3x3 determinant; the rotation part must still be a proper rotation, so the
// decomposition takes the mirror into a negative scale and recomposes to the original matrix.
TEST(Matrix4, DecomposeOfAMirroredMatrixGivesAProperRotation) {
    // One mirrored axis, one mirrored axis under a compound rotation, and three mirrored axes. An
    // odd number of flips makes the 3x3 determinant negative.
    const std::vector<Matrix4> mirrored{
        Matrix4::Scale(1, 1, -1) * Matrix4::RotationY(0.4f) * Matrix4::FromTranslation(1, 2, 3),
        Matrix4::Scale(-2, 3, 4) * Matrix4::RotationX(1.2f) * Matrix4::RotationZ(-0.3f),
        Matrix4::Scale(-1, -1, -1),
    };
    for (const Matrix4& m : mirrored) {
        Vec3f scale, translation;
        QuaternionValue rotation;
        ASSERT_TRUE(m.Decompose(scale, rotation, translation));
        EXPECT_LT(scale.X * scale.Y * scale.Z, 0.0f);
        const Matrix4 rotationMatrix = Matrix4::FromQuaternion(rotation);
        // A quaternion cannot represent a reflection, so a determinant of +1 shows that the flip
        // went into the scale and did not corrupt the rotation.
        EXPECT_NEAR(rotationMatrix.Determinant(), 1.0f, 1e-5f);
        // The product is compared, not the factors, because the split is not unique: flipping z
        // equals flipping x followed by a half turn about y. The factors must be multiplied as
        // scale, rotation, translation.
        const Matrix4 recomposed = Matrix4::ScaleVec(scale) * rotationMatrix * Matrix4::FromTranslationVec(translation);
        ExpectNear(recomposed, m, 1e-5f);
    }
    // The plain mirror keeps its rotation exactly: scale (-2, 3, 4), no rotation.
    Vec3f scale, translation;
    QuaternionValue rotation;
    ASSERT_TRUE((Matrix4::Scale(-2, 3, 4) * Matrix4::FromTranslation(1, 2, 3)).Decompose(scale, rotation, translation));
    EXPECT_EQ(scale.X, -2.0f);
    EXPECT_EQ(scale.Y, 3.0f);
    EXPECT_TRUE(rotation == QuaternionValue::Identity());
}

TEST(Matrix4, DecomposeOfAZeroRowFailsWithTheIdentityRotation) {
    Vec3f scale, translation;
    // Starts away from the identity, so the check below proves that the failing call writes the
    // rotation.
    QuaternionValue rotation(1, 2, 3, 4);
    // Row 2 is zero, so its scale is 0 and it has no direction to normalise. The call returns
    // false, yet scale and translation are filled in all the same.
    EXPECT_FALSE(Matrix4(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1).Decompose(scale, rotation, translation));
    EXPECT_TRUE(rotation == QuaternionValue::Identity());
    EXPECT_EQ(scale.X, 1.0f);
    EXPECT_EQ(scale.Y, 0.0f);
    EXPECT_EQ(translation.Y, 8.0f);
}

TEST(Matrix4, ScaleTranslationAndAxisRotations) {
    ExpectSameBits(Matrix4::Scale(2, 3, 4), Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1));
    ExpectSameBits(Matrix4::ScaleUniform(5), Matrix4::Scale(5, 5, 5));
    ExpectSameBits(Matrix4::ScaleVec(Vec3f{2, 3, 4}), Matrix4::Scale(2, 3, 4));
    ExpectSameBits(Matrix4::FromTranslation(5, 6, 7), Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1));
    ExpectSameBits(Matrix4::FromTranslationVec(Vec3f{5, 6, 7}), Matrix4::FromTranslation(5, 6, 7));

    const float angle = 0.5f;
    // The angle is widened, the cosine taken in double and the result rounded to float. The
    // rotation builders must follow the same route to match bit for bit.
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    // The placement of -s fixes the direction of turn: a positive angle takes y to z about x, z to
    // x about y, and x to y about z.
    ExpectSameBits(Matrix4::RotationX(angle), Matrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
    ExpectSameBits(Matrix4::RotationY(angle), Matrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
    ExpectSameBits(Matrix4::RotationZ(angle), Matrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    // Row vectors: a quarter turn about z takes x to y.
    const Vec3f turned = TransformPoint(Vec3f{1, 0, 0}, Matrix4::RotationZ(1.5707964f));
    EXPECT_NEAR(turned.Y, 1.0f, 1e-7f);
}

TEST(Matrix4, FromAxisAngleOnTheAxesMatchesTheAxisRotations) {
    const float angle = 1.1f;
    // The comparison covers zero signs too, so terms that vanish for a unit axis must come out as
    // +0 wherever the axis rotation has +0.
    ExpectSameBits(Matrix4::FromAxisAngle(Vec3f{1, 0, 0}, angle), Matrix4::RotationX(angle));
    ExpectSameBits(Matrix4::FromAxisAngle(Vec3f{0, 1, 0}, angle), Matrix4::RotationY(angle));
    ExpectSameBits(Matrix4::FromAxisAngle(Vec3f{0, 0, 1}, angle), Matrix4::RotationZ(angle));

    // The axis is not normalised: with (0, 0, 2), zz = 4 and M33 = 4 + c (1 - 4).
    const double c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const Matrix4 m = Matrix4::FromAxisAngle(Vec3f{0, 0, 2}, angle);
    EXPECT_EQ(Bits(m.M33), Bits(static_cast<float>(4.0 - 3.0 * c)));
    // With x = y = 0, M12 reduces to z times the sine. M11 reduces to the cosine, since xx = 0.
    EXPECT_EQ(Bits(m.M12), Bits(s * 2.0f));
    EXPECT_EQ(Bits(m.M11), Bits(static_cast<float>(c)));
}

TEST(Matrix4, FromQuaternionRoundsTheProductsOnly) {
    const float x = 0.1f, y = 0.3f, z = 0.4f, w = 0.7f;
    const Matrix4 m = Matrix4::FromQuaternion(QuaternionValue(x, y, z, w));
    // The products are floats; the sums below are exact in long double and rounded once.
    const long double xx = x * x, yy = y * y, zz = z * z, xy = x * y, zw = z * w, zx = z * x, yw = y * w, yz = y * z,
                      xw = x * w;
    const Matrix4 expected(static_cast<float>(1 - 2 * (yy + zz)), static_cast<float>(2 * (xy + zw)),
                           static_cast<float>(2 * (zx - yw)), 0, static_cast<float>(2 * (xy - zw)),
                           static_cast<float>(1 - 2 * (zz + xx)), static_cast<float>(2 * (yz + xw)), 0,
                           static_cast<float>(2 * (zx + yw)), static_cast<float>(2 * (yz - xw)),
                           static_cast<float>(1 - 2 * (yy + xx)), 0, 0, 0, 0, 1);
    ExpectSameBits(m, expected);
    ExpectSameBits(Matrix4::FromQuaternion(QuaternionValue::Identity()), Matrix4::Identity());

    // b (x) a gives the matrix of a times the matrix of b.
    const QuaternionValue a = QuaternionValue::FromAxisAngle(Vec3f{0, 1, 0}, 0.8f);
    const QuaternionValue b = QuaternionValue::FromAxisAngle(Vec3f{1, 0, 0}, -0.4f);
    // The quaternion product lists its factors in the opposite order to the matrix product.
    // Turning a composition from one form into the other means reversing the operands.
    ExpectNear(Matrix4::FromQuaternion(b * a), Matrix4::FromQuaternion(a) * Matrix4::FromQuaternion(b), 1e-6f);
}

TEST(Matrix4, FromYawPitchRollGoesThroughTheQuaternion) {
    const float yaw = 0.3f, pitch = -0.7f, roll = 1.9f;
    // Bits can match because both sides take the same route. The product of three axis rotations
    // below rounds differently and is only near. The parameters come as yaw, pitch, roll, which is
    // not the order in which they are applied.
    ExpectSameBits(Matrix4::FromYawPitchRoll(yaw, pitch, roll),
                   Matrix4::FromQuaternion(QuaternionValue::FromYawPitchRoll(yaw, pitch, roll)));
    // Roll about z first, then pitch about x, then yaw about y.
    ExpectNear(Matrix4::FromYawPitchRoll(yaw, pitch, roll),
               Matrix4::RotationZ(roll) * Matrix4::RotationX(pitch) * Matrix4::RotationY(yaw), 1e-6f);
}

TEST(Matrix4, LookAtAndWorldTransform) {
    // Looking down -z from (0, 0, 5) needs no turn, only a shift of the eye to the origin.
    // Comparing with == accepts zeros of either sign.
    EXPECT_TRUE(Matrix4::LookAt(Vec3f{0, 0, 5}, Vec3f{0, 0, 0}, Vec3f{0, 1, 0}) == Matrix4::FromTranslation(0, 0, -5));

    const Vec3f eye{3, 4, -2};
    const Vec3f target{-1, 0.5f, 6};
    const Matrix4 view = Matrix4::LookAt(eye, target, Vec3f{0, 1, 0});
    // A view matrix moves the eye to the origin and the target onto the negative z axis, at its
    // distance from the eye. Here target - eye is (-4, -3.5, 8), so z is -sqrt(92.25), about -9.6.
    const Vec3f eyeInView = TransformPoint(eye, view);
    const Vec3f targetInView = TransformPoint(target, view);
    EXPECT_NEAR(eyeInView.X, 0.0f, 1e-5f);
    EXPECT_NEAR(eyeInView.Z, 0.0f, 1e-5f);
    EXPECT_NEAR(targetInView.X, 0.0f, 1e-5f);
    EXPECT_NEAR(targetInView.Y, 0.0f, 1e-5f);
    EXPECT_NEAR(targetInView.Z, -std::sqrt(16.0f + 12.25f + 64.0f), 1e-5f);

    // Forward -z with up +y is the unrotated orientation, so only the translation remains.
    EXPECT_TRUE(Matrix4::WorldTransform(Vec3f{1, 2, 3}, Vec3f{0, 0, -1}, Vec3f{0, 1, 0}) ==
                Matrix4::FromTranslation(1, 2, 3));
    // Unnormalised inputs: both crosses use them as given, then the axes are normalised.
    const Matrix4 world = Matrix4::WorldTransform(Vec3f{1, 2, 3}, Vec3f{0, 0, -4}, Vec3f{0, 3, 0});
    EXPECT_TRUE(world == Matrix4::FromTranslation(1, 2, 3));
    // Inverse of a look-at from the same place in the same direction.
    ExpectNear(
        Matrix4::WorldTransform(eye, Vec3f{target.X - eye.X, target.Y - eye.Y, target.Z - eye.Z}, Vec3f{0, 1, 0}) *
            view,
        Matrix4::Identity(), 1e-5f);
}

TEST(Matrix4, OrthographicBuilders) {
    const float n = 0.1f, f = 100.0f;
    // The distances are widened before subtracting, so n - f is not rounded to float on the way.
    const double dn = n, df = f;
    // Depth runs from 0 to 1: z = -n gives (-n + n) / (n - f) = 0, and z = -f gives (n - f) / (n -
    // f) = 1.
    const Matrix4 ortho = Matrix4::Orthographic(3, 4, n, f);
    ExpectSameBits(ortho, Matrix4(2.0f / 3.0f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, static_cast<float>(1.0 / (dn - df)), 0, 0,
                                  0, static_cast<float>(dn / (dn - df)), 1));

    // The sprite projection: y down, depth 0..1.
    const Matrix4 sprite = Matrix4::OrthographicBounds(0, 800, 480, 0, 0, 1);
    // x = 0 maps to -1 and x = 800 to 1, while y = 0 maps to 1 and y = 480 to -1. M43 is near /
    // (near - far) = 0 / -1, which is -0, and the bit comparison insists on that sign.
    ExpectSameBits(sprite, Matrix4(static_cast<float>(2.0 / 800.0), 0, 0, 0, 0, static_cast<float>(2.0 / -480.0), 0, 0,
                                   0, 0, -1, 0, -1, 1, -0.0f, 1));
    // (l + r) / (l - r) in double: the float sum 1 + 2^24 would lose the 1.
    const Matrix4 wide = Matrix4::OrthographicBounds(1.0f, 16777216.0f, -3.0f, 5.0f, -1.0f, 1.0f);
    EXPECT_EQ(Bits(wide.M41), Bits(static_cast<float>(16777217.0L / -16777215.0L)));
    // With bottom -3 and top 5, (top + bottom) / (bottom - top) is 2 / -8.
    EXPECT_EQ(Bits(wide.M42), Bits(-0.25f));
}

TEST(Matrix4, PerspectiveBuilders) {
    // M11 is 2 * near / width = 1 and M22 is 2 * near / height = 2. M33 is far / (near - far), M43
    // is near times that, and M34 = -1 puts -z into w for the later divide.
    const Matrix4 p = Matrix4::Perspective(2, 1, 1, 10);
    const float depth = static_cast<float>(10.0 / -9.0);
    ExpectSameBits(p, Matrix4(1, 0, 0, 0, 0, 2, 0, 0, 0, 0, depth, -1, 0, 0, depth, 0));

    // far / (near - far) would be infinity over infinity, a NaN. The builders use the limit
    // instead: -1 for M33 and -near for M43.
    const Matrix4 infinite = Matrix4::Perspective(2, 2, 0.5f, kInf);
    EXPECT_EQ(infinite.M33, -1.0f);
    EXPECT_EQ(infinite.M43, -0.5f);
    const Matrix4 infiniteFov = Matrix4::PerspectiveFieldOfView(1.0f, 1.0f, 0.25f, kInf);
    EXPECT_EQ(infiniteFov.M33, -1.0f);
    EXPECT_EQ(infiniteFov.M43, -0.25f);

    const float fov = 1.2f;
    // The rounding steps count: the half angle is taken in float, the tangent in double and then
    // rounded, and the reciprocal in float. M11 divides this rounded value by the aspect ratio.
    const float y = 1.0f / static_cast<float>(std::tan(static_cast<double>(fov * 0.5f)));
    const Matrix4 byFov = Matrix4::PerspectiveFieldOfView(fov, 1.5f, 2, 50);
    EXPECT_EQ(Bits(byFov.M11), Bits(y / 1.5f));
    EXPECT_EQ(Bits(byFov.M22), Bits(y));
    const float fovDepth = static_cast<float>(50.0 / -48.0);
    EXPECT_EQ(Bits(byFov.M33), Bits(fovDepth));
    // M43 is near times the already rounded M33, here 2 * (50 / -48).
    EXPECT_EQ(Bits(byFov.M43), Bits(fovDepth * 2.0f));
    EXPECT_EQ(byFov.M34, -1.0f);
    EXPECT_EQ(byFov.M44, 0.0f);

    // Off-centre volume: M31 is (left + right) / (right - left) = 2 / 4, and M32 is (top + bottom)
    // / (top - bottom) = -1 / 3.
    const Matrix4 bounds = Matrix4::PerspectiveBounds(-1, 3, -2, 1, 1, 10);
    ExpectSameBits(bounds, Matrix4(0.5f, 0, 0, 0, 0, static_cast<float>(2.0 / 3.0), 0, 0, 0.5f,
                                   static_cast<float>(-1.0 / 3.0), depth, -1, 0, 0, depth, 0));
}

TEST(Matrix4, PerspectiveArgumentChecksRunInOrder) {
    // Turns a build into the text of its ArgumentError, or "no error" when it succeeds. Other
    // exception types pass through and fail the test.
    const auto message = [](const std::function<void()>& build) -> std::string {
        try {
            build();
        } catch (const fw::ArgumentError& error) {
            return error.what();
        }
        return "no error";
    };
    Matrix4 out;
    // These four calls each break one rule: near not positive, far not positive, near not below
    // far, and field of view too large. The texts serve as references and are compared with one
    // another, not with fixed wording.
    const std::string nearMessage = message([&] { Matrix4::PerspectiveRef(1, 1, 0, 1, out); });
    const std::string farMessage = message([&] { Matrix4::PerspectiveRef(1, 1, 1, -1, out); });
    const std::string orderMessage = message([&] { Matrix4::PerspectiveRef(1, 1, 1, 1, out); });
    const std::string fovMessage = message([&] { Matrix4::PerspectiveFieldOfViewRef(3.141593f, 1, 1, 2, out); });
    EXPECT_NE(nearMessage, "no error");
    EXPECT_NE(nearMessage, farMessage);
    EXPECT_NE(farMessage, orderMessage);
    EXPECT_NE(fovMessage, nearMessage);
    EXPECT_NE(fovMessage, "no error");

    // Near is tested before far, and the three messages are shared by the three builders.
    EXPECT_EQ(message([&] { Matrix4::Perspective(1, 1, 0, 0); }), nearMessage);
    // Near and far are both bad here, and near wins. In the next line far = 0 also breaks the
    // ordering rule, but the far check comes first.
    EXPECT_EQ(message([&] { Matrix4::PerspectiveBounds(-1, 1, -1, 1, -1, -1); }), nearMessage);
    EXPECT_EQ(message([&] { Matrix4::PerspectiveBounds(-1, 1, -1, 1, 2, 0); }), farMessage);
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(1, 1, 1, 1); }), orderMessage);
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(1, 1, 0, 1); }), nearMessage);
    // Field of view and near are both 0; the field of view is tested before the distances.
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(0, 1, 0, 1); }), fovMessage);
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(-1, 1, 1, 2); }), fovMessage);
    // The float nearest to pi is still accepted, while the next float above it, 3.141593f, was
    // rejected earlier.
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(3.1415927f, 1, 1, 2); }), "no error");
    // Failing tests are written for the failing case, so NaN passes them.
    EXPECT_EQ(message([&] { Matrix4::PerspectiveFieldOfView(kNaN, 1, kNaN, kNaN); }), "no error");

    // A rejected build leaves the output untouched.
    Matrix4 untouched = kSample;
    EXPECT_THROW(Matrix4::PerspectiveRef(1, 1, 0, 1, untouched), fw::ArgumentError);
    ExpectSameBits(untouched, kSample);
}

TEST(Matrix4, OrthographicBoundsRectMapsTheRectangleOntoClipSpaceWithYDown) {
    // The fields are x, y, width, height, so the edges are 10, 810, 20 and 500. They are passed as
    // left, right, bottom, top, with bottom the larger y.
    const fw::IntRect viewport{10, 20, 800, 480};
    const Matrix4 m = Matrix4::OrthographicBoundsRect(viewport, 0, 1);
    ExpectSameBits(m, Matrix4::OrthographicBounds(10, 810, 500, 20, 0, 1));
    const Vec3f topLeft = Vec3f::Transform(Vec3f{10, 20, 0}, m);
    const Vec3f bottomRight = Vec3f::Transform(Vec3f{810, 500, 0}, m);
    // Within rounding of the stored scale and offset.
    EXPECT_FLOAT_EQ(topLeft.X, -1.0f);
    EXPECT_FLOAT_EQ(topLeft.Y, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.X, 1.0f);
    EXPECT_FLOAT_EQ(bottomRight.Y, -1.0f);

    // The far edges are integer sums that wrap before they become floats.
    const fw::IntRect wrapping{std::numeric_limits<std::int32_t>::max(), 0, 1, 1};
    Matrix4 out = kSample;
    Matrix4::OrthographicBoundsRectRef(wrapping, -1, 1, out);
    ExpectSameBits(out, Matrix4::OrthographicBounds(2147483648.0f, -2147483648.0f, 1, 0, -1, 1));
}

TEST(Matrix4, PerspectiveBoundsRectTakesTheRectangleEdgesAndChecksTheDistances) {
    // Edges: left -1, right 3, top -2, bottom 1. Top is numerically below bottom, so top - bottom
    // is -3 and M22 comes out negative, which flips y.
    const fw::IntRect bounds{-1, -2, 4, 3};
    const Matrix4 m = Matrix4::PerspectiveBoundsRect(bounds, 1, 10);
    ExpectSameBits(m, Matrix4::PerspectiveBounds(-1, 3, 1, -2, 1, 10));
    Matrix4 out;
    Matrix4::PerspectiveBoundsRectRef(bounds, 1, 10, out);
    ExpectSameBits(out, m);
    EXPECT_EQ(m.M22, static_cast<float>(2.0 / -3.0));

    Matrix4 untouched = kSample;
    // Near is rejected here; in the next line near = 2 lies beyond far = 1. The rectangle form
    // runs the same distance checks before it writes its output.
    EXPECT_THROW(Matrix4::PerspectiveBoundsRectRef(bounds, 0, 10, untouched), fw::ArgumentError);
    EXPECT_THROW(Matrix4::PerspectiveBoundsRect(bounds, 2, 1), fw::ArgumentError);
    ExpectSameBits(untouched, kSample);
}

TEST(Matrix4, BillboardFacesTheCamera) {
    const Vec3f up{0, 1, 0};
    // Row 3 is the unit vector from camera to object, (0, 0, -1). Row 1 is up cross row 3, which
    // gives (-1, 0, 0).
    EXPECT_TRUE(Matrix4::Billboard(Vec3f{0, 0, -10}, Vec3f{0, 0, 0}, up) ==
                Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -10, 1));

    // Object and camera (nearly) together: the camera forward, negated, or (0, 0, -1).
    const Matrix4 close = Matrix4::Billboard(Vec3f{1, 2, 3.005f}, Vec3f{1, 2, 3}, up);
    EXPECT_TRUE(close.Backward().X == 0.0f && close.Backward().Y == 0.0f && close.Backward().Z == -1.0f);
    EXPECT_EQ(close.M41, 1.0f);
    const Matrix4 withForward = Matrix4::Billboard(Vec3f{1, 2, 3.005f}, Vec3f{1, 2, 3}, up, Vec3f{1, 0, 0});
    EXPECT_TRUE(withForward.Backward().X == -1.0f && withForward.Backward().Y == 0.0f);

    // d is normalised: 1 / sqrt(q) times the difference.
    const Matrix4 diagonal = Matrix4::Billboard(Vec3f{3, 0, 4}, Vec3f{0, 0, 0}, up);
    // The reciprocal of the length is rounded first, so the expected values are 3 * r and 4 * r,
    // not 3 / 5 and 4 / 5.
    const float r = 1.0f / 5.0f;
    EXPECT_EQ(Bits(diagonal.M31), Bits(3.0f * r));
    EXPECT_EQ(Bits(diagonal.M33), Bits(4.0f * r));
    EXPECT_EQ(diagonal.M44, 1.0f);
}

TEST(Matrix4, ConstrainedBillboardTurnsOnlyAboutTheAxis) {
    const Vec3f axis{0, 1, 0};
    const Vec3f origin{0, 0, 0};
    // One row per way of choosing the facing direction; the camera stays at the origin and no
    // camera forward is given.
    struct Case {
        const char* name;
        Vec3f object;
        Vec3f rotateAxis;
        // Stands in for the facing direction when the object lies along the rotation axis,
        // provided it is not itself parallel to that axis.
        std::optional<Vec3f> objectForward;
        Matrix4 expected;
    };
    // Row 2 of the results is the rotation axis, unchanged. With the object along the axis the
    // cross product that gives row 1 would vanish, so another direction is needed: the object
    // forward if usable, otherwise -z, or an x direction when the axis itself is z.
    const Case cases[] = {
        {"beside the axis", Vec3f{10, 0, 0}, axis, std::nullopt,
         Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1)},
        {"along the axis, no object forward", Vec3f{0, 10, 0}, axis, std::nullopt,
         Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 10, 0, 1)},
        {"along the axis, object forward", Vec3f{0, 10, 0}, axis, Vec3f{1, 0, 0},
         Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 10, 0, 1)},
        {"along the axis, object forward on the axis", Vec3f{0, 10, 0}, axis, Vec3f{0, -1, 0},
         Matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 10, 0, 1)},
        {"along a z axis", Vec3f{0, 0, 10}, Vec3f{0, 0, 1}, std::nullopt,
         Matrix4(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 10, 1)},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the assertion line is the same for the
        // five cases.
        SCOPED_TRACE(c.name);
        const Matrix4 m = Matrix4::ConstrainedBillboard(c.object, origin, c.rotateAxis, std::nullopt, c.objectForward);
        EXPECT_TRUE(m == c.expected) << m.ToString();
    }
}

TEST(Matrix4, ByReferenceBuildersMatchValueBuilders) {
    // Starts with nonzero elements and is reused without a reset, so an element that a builder
    // forgets to write keeps a stale value and fails the comparison.
    Matrix4 out = kSample;
    Matrix4::OrthographicBoundsRef(0, 800, 480, 0, 0, 1, out);
    ExpectSameBits(out, Matrix4::OrthographicBounds(0, 800, 480, 0, 0, 1));
    Matrix4::PerspectiveFieldOfViewRef(0.9f, 1.3f, 0.5f, 80, out);
    ExpectSameBits(out, Matrix4::PerspectiveFieldOfView(0.9f, 1.3f, 0.5f, 80));
    Matrix4::FromAxisAngleRef(Vec3f{0.3f, 0.4f, 0.5f}, 0.8f, out);
    ExpectSameBits(out, Matrix4::FromAxisAngle(Vec3f{0.3f, 0.4f, 0.5f}, 0.8f));
    Matrix4::ScaleUniformRef(3, out);
    ExpectSameBits(out, Matrix4::ScaleUniform(3));
    Matrix4::WorldTransformRef(Vec3f{1, 2, 3}, Vec3f{1, -1, 2}, Vec3f{0, 1, 0}, out);
    ExpectSameBits(out, Matrix4::WorldTransform(Vec3f{1, 2, 3}, Vec3f{1, -1, 2}, Vec3f{0, 1, 0}));
    Matrix4::LookAtRef(Vec3f{1, 2, 3}, Vec3f{0, 0, 0}, Vec3f{0, 1, 0}, out);
    ExpectSameBits(out, Matrix4::LookAt(Vec3f{1, 2, 3}, Vec3f{0, 0, 0}, Vec3f{0, 1, 0}));
    Matrix4::BillboardRef(Vec3f{1, 2, 3}, Vec3f{0, 0, 0}, Vec3f{0, 1, 0}, std::nullopt, out);
    ExpectSameBits(out, Matrix4::Billboard(Vec3f{1, 2, 3}, Vec3f{0, 0, 0}, Vec3f{0, 1, 0}));
}

TEST(Matrix4, EqualityIsExactAndHashSumsTheElementHashes) {
    Matrix4 withNaN = Matrix4::Identity();
    withNaN.M23 = kNaN;
    // NaN is unequal to itself, so a matrix holding one is not equal even to itself, and Equals
    // follows the same rule as ==.
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(withNaN.Equals(withNaN));

    Matrix4 negativeZero = Matrix4::Identity();
    negativeZero.M12 = -0.0f;
    EXPECT_TRUE(negativeZero == Matrix4::Identity());
    // The two zeros compare equal, so they must hash alike even though their bits differ.
    EXPECT_EQ(negativeZero.GetHashCode(), Matrix4::Identity().GetHashCode());
    EXPECT_FALSE(Matrix4::Identity() != negativeZero);

    // Four ones: 4 * 0x3F800000 wraps to 0xFE000000.
    EXPECT_EQ(static_cast<std::uint32_t>(Matrix4::Identity().GetHashCode()), 0xFE000000u);
    // NaN hashes as 0x7F800000 whatever its payload; the sum is order-independent.
    Matrix4 hashed;
    hashed.M11 = 2.0f;
    // Negating flips the sign bit of the NaN, which must not reach the hash.
    hashed.M44 = -kNaN;
    EXPECT_EQ(static_cast<std::uint32_t>(hashed.GetHashCode()), 0x40000000u + 0x7F800000u);
    // The same two kinds of value with their positions exchanged. Since the hash is a plain sum,
    // such matrices collide by design.
    Matrix4 moved;
    moved.M44 = 2.0f;
    moved.M11 = kNaN;
    EXPECT_EQ(moved.GetHashCode(), hashed.GetHashCode());

    EXPECT_TRUE(kSample.EqualsObject(std::any(kSample)));
    EXPECT_FALSE(kSample.EqualsObject(std::any(Matrix4::Identity())));
    // A value of another type or an empty std::any compares unequal; neither throws.
    EXPECT_FALSE(Matrix4::Identity().EqualsObject(std::any(QuaternionValue::Identity())));
    EXPECT_FALSE(kSample.EqualsObject(std::any()));
}

TEST(Matrix4, TextForms) {
    EXPECT_EQ(kSample.ToString(),
              "{M11:1 M12:2 M13:3 M14:4 M21:5 M22:6 M23:7 M24:8 M31:9 M32:10 M33:11 M34:12 M41:13 M42:14 M43:15 "
              "M44:16}");
    // The identity has a short form of its own. A single changed element, as in the last case
    // below, brings back the full listing by rows.
    EXPECT_EQ(Matrix4::Identity().DebugText(), "Identity");
    EXPECT_EQ(kSample.DebugText(), "( 1 2 3 4 )  ( 5 6 7 8 )  ( 9 10 11 12 )  ( 13 14 15 16 )");
    Matrix4 odd = Matrix4::Identity();
    odd.M43 = -0.5f;
    odd.M12 = kNaN;
    EXPECT_EQ(odd.DebugText(), "( 1 NaN 0 0 )  ( 0 1 0 0 )  ( 0 0 1 0 )  ( 0 0 -0.5 1 )");
}

}  // namespace
