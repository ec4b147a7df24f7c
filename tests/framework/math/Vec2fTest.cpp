/*
 * Pins down the numeric behaviour of Vec2f: products, transforms, interpolation, rounding,
 * equality, hashing and text. Where rounding matters, results are compared as raw float bits
 * against fixed reference patterns, using inputs picked because single and double evaluation
 * disagree on them. Elsewhere the inputs are small or exactly representable numbers, so expected
 * values can be checked by hand. The last test runs value-returning and by-reference forms side by
 * side through the shared support helpers, so the two sets must stay in step.
 */
#include "framework/math/Vec2f.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/ScalarMath.h"
#include "tests/framework/math/VectorTestSupport.h"

namespace fw {
namespace {

using testing::Bits;
using testing::NaN;
using testing::SameBits;

// Inputs for which evaluating in single precision would give other floats than the double evaluation.
constexpr Vec2f A{-3.694455623626709f, -5.406682014465332f};
constexpr Vec2f B{-4.21920108795166f, -8.595529556274414f};

TEST(Vec2f, ToIntPoint2TruncatesTowardZero) {
    struct Case {
        Vec2f value;
        IntPoint2 expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 0.99999994f is the largest float below 1 and 2147483520 the largest below 2^31, so both sit
    // just inside a limit. For values beyond the 32-bit range a plain C++ cast is undefined, hence
    // the explicit saturation rule in the last rows.
    const Case cases[] = {
        {Vec2f(-1.7f, 2.9f), IntPoint2(-1, 2)},
        {Vec2f(-0.5f, 0.99999994f), IntPoint2(0, 0)},
        {Vec2f(2147483520.0f, -2147483648.0f), IntPoint2(2147483520, std::numeric_limits<std::int32_t>::min())},
        // Outside the 32-bit range the conversion saturates, and NaN becomes 0.
        {Vec2f(2147483648.0f, -inf), IntPoint2(std::numeric_limits<std::int32_t>::max(),
                                                    std::numeric_limits<std::int32_t>::min())},
        {Vec2f(NaN, inf), IntPoint2(0, std::numeric_limits<std::int32_t>::max())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToIntPoint2(), c.expected) << c.value.ToString();
    }
}

TEST(Vec2f, ProductsAndLengthsMatchReferenceBits) {
    // For a rough check of the patterns: the dot product is about 62.06, the squared length 42.88,
    // the length 6.55, the squared distance 10.44 and the distance 3.23.
    EXPECT_EQ(Bits(Vec2f::Dot(A, B)), 0x42783E69u);
    EXPECT_EQ(Bits(A.LengthSquared()), 0x422B865Du);
    EXPECT_EQ(Bits(A.Length()), 0x40D18C4Au);
    EXPECT_EQ(Bits(Vec2f::DistanceSquared(A, B)), 0x41271B0Fu);
    EXPECT_EQ(Bits(Vec2f::Distance(A, B)), 0x404ED4BCu);
    // B is not of unit length and Reflect does not normalise it. X is -3.694 + 2 * 62.06 * 4.219,
    // about 520.
    const Vec2f reflected = Vec2f::Reflect(A, B);
    EXPECT_EQ(Bits(reflected.X), 0x4402000Du);
    EXPECT_EQ(Bits(reflected.Y), 0x4484AF93u);
}

TEST(Vec2f, TransformsMatchReferenceBits) {
    const Matrix4 m = testing::MixedMatrix();
    const Vec2f position = Vec2f::Transform(A, m);
    EXPECT_EQ(Bits(position.X), 0xC09F5DDCu);
    EXPECT_EQ(Bits(position.Y), 0xC1E6BD02u);
    // TransformNormal leaves out the translation. The X results are about -4.98 for the position
    // and -14.62 for the normal, and the gap of 9.64 is the translation of the matrix.
    const Vec2f normal = Vec2f::TransformNormal(A, m);
    EXPECT_EQ(Bits(normal.X), 0xC169FC37u);
    EXPECT_EQ(Bits(normal.Y), 0xC2188CBEu);
    const Vec2f rotated = Vec2f::TransformByQuaternion(A, testing::MixedQuaternion());
    EXPECT_EQ(Bits(rotated.X), 0xC08E36C4u);
    EXPECT_EQ(Bits(rotated.Y), 0xC09AD071u);
}

TEST(Vec2f, TransformExamples) {
    const Matrix4 translate = testing::TranslationMatrix(10, 20, 0);
    EXPECT_EQ(Vec2f::Transform({1, 2}, translate), Vec2f(11, 22));
    EXPECT_EQ(Vec2f::TransformNormal({1, 2}, translate), Vec2f(1, 2));
    EXPECT_EQ(Vec2f::TransformByQuaternion({1, 0}, testing::MakeQuaternion(0, 0, 0, 1)), Vec2f(1, 0));
}

TEST(Vec2f, DivisionByScalarMultipliesByTheSingleReciprocal) {
    const Vec2f third = Vec2f(1, 1) / 3.0f;
    // The float nearest to 1/3 lies slightly above it, and that small excess is what shows up in
    // the products below.
    EXPECT_EQ(Bits(third.X), 0x3EAAAAABu);
    // 5 * float(1/3) rounds up where 5 / 3 rounds down.
    EXPECT_EQ(Bits((Vec2f(5, 5) / 3.0f).X), 0x3FD55556u);
    EXPECT_EQ(Bits(Vec2f::DivideScalar({5, 5}, 3.0f).Y), 0x3FD55556u);
    // Division by a vector divides each component directly, so it gives the neighbouring float.
    // Rewriting one division in terms of the other would change results.
    EXPECT_EQ(Bits((Vec2f(5, 5) / Vec2f(3, 3)).X), 0x3FD55555u);
}

TEST(Vec2f, OperatorsAreElementWise) {
    // These values and their results are exact in binary, so plain equality is enough: 1.5 / 4 is
    // 0.375 and -2 / 8 is -0.25.
    const Vec2f a{1.5f, -2};
    const Vec2f b{4, 8};
    EXPECT_EQ(-a, Vec2f(-1.5f, 2));
    EXPECT_EQ(a + b, Vec2f(5.5f, 6));
    EXPECT_EQ(a - b, Vec2f(-2.5f, -10));
    EXPECT_EQ(a * b, Vec2f(6, -16));
    EXPECT_EQ(a * 2.0f, Vec2f(3, -4));
    EXPECT_EQ(2.0f * a, Vec2f(3, -4));
    EXPECT_EQ(a / b, Vec2f(0.375f, -0.25f));
}

TEST(Vec2f, InterpolationsApplyTheScalarFormulasPerComponent) {
    // Whole numbers and an amount of 1/4 keep every formula exact in float: the expected values are
    // worked out by hand, per component, so a swapped component or argument shows.
    const Vec2f v1{1, -2}, v2{5, 6}, v3{-3, 10}, v4{7, -4};
    const float s = 0.25f;
    EXPECT_TRUE(SameBits(Vec2f::Lerp(v1, v2, s), Vec2f(2, 0)));
    EXPECT_TRUE(SameBits(Vec2f::LerpWeighted(v1, v2, s), Vec2f(2, 0)));
    // v1 + 0.25 * (v2 - v1) + 0.5 * (v3 - v1): X is 1 + 1 - 2 = 0 and Y is -2 + 2 + 6 = 6.
    EXPECT_TRUE(SameBits(Vec2f::Barycentric(v1, v2, v3, 0.25f, 0.5f), Vec2f(0, 6)));
    // The amount is first eased to s * s * (3 - 2 * s) = 0.15625, so X is 1 + 4 * 0.15625 = 1.625.
    EXPECT_TRUE(SameBits(Vec2f::SmoothStep(v1, v2, s), Vec2f(1.625f, -0.75f)));           // 13/8, -3/4
    // The curve runs from v2 to v3, while v1 and v4 only shape it. At a quarter of the way X has
    // gone from 5 towards -3 and reached 3.421875.
    EXPECT_TRUE(SameBits(Vec2f::CatmullRom(v1, v2, v3, v4, s), Vec2f(3.421875f, 7.703125f)));  // 219/64, 493/64
    // The arguments are value, tangent, value, tangent, so v3 and v4 act as tangents here. X is
    // 0.84375 * 1 - 0.140625 * 3 + 0.15625 * 5 - 0.046875 * 7 = 0.875.
    EXPECT_TRUE(SameBits(Vec2f::Hermite(v1, v3, v2, v4, s), Vec2f(0.875f, 0.84375f)));     // 7/8, 27/32

    // At amount 1 the end value must come back exactly. Evaluating the formula would multiply the
    // NaN tangent by 0, which is still NaN, so the end needs its own case.
    EXPECT_TRUE(SameBits(Vec2f::Hermite(v1, {NaN, 1e30f}, v2, v3, 1.0f), v2));
    // Amounts outside 0 to 1 are clamped first: 3 acts as 1 and -3 as 0.
    EXPECT_TRUE(SameBits(Vec2f::SmoothStep(v1, v2, 3.0f), v2));
    EXPECT_TRUE(SameBits(Vec2f::SmoothStep(v1, v2, -3.0f), v1));
}

TEST(Vec2f, LimitsAndRounding) {
    EXPECT_EQ(Vec2f::Clamp({5, -5}, {0, 0}, {1, 1}), Vec2f(1, 0));
    // When the bounds are crossed the lower one wins: 0 with minimum 5 and maximum 1 gives 5.
    EXPECT_EQ(Vec2f::Clamp({0, 0}, {5, 5}, {1, 1}), Vec2f(5, 5));
    // A NaN in the first argument loses to the number in the second, for Max and Min alike.
    // Swapping operands in the comparison could change this.
    EXPECT_EQ(Vec2f::Max({NaN, 3}, {1, 2}), Vec2f(1, 3));
    EXPECT_EQ(Vec2f::Min({NaN, 3}, {1, 2}), Vec2f(1, 2));
    EXPECT_EQ(Vec2f::Ceiling({-1.5f, 1.2f}), Vec2f(-1, 2));
    EXPECT_EQ(Vec2f::Floor({-1.5f, 1.2f}), Vec2f(-2, 1));
    // Halves go to the even neighbour, so 2.5 becomes 2 and -3.5 becomes -4; std::round would give
    // 3 for the first.
    EXPECT_EQ(Vec2f::Round({2.5f, -3.5f}), Vec2f(2, -4));
    Vec2f v{2.5f, 0.5f};
    v.RoundInPlace();
    EXPECT_EQ(v, Vec2f(2, 0));
    v = {1.1f, -1.1f};
    v.CeilingInPlace();
    EXPECT_EQ(v, Vec2f(2, -1));
    v = {1.1f, -1.1f};
    v.FloorInPlace();
    EXPECT_EQ(v, Vec2f(1, -2));
}

TEST(Vec2f, Normalization) {
    Vec2f v{3, 4};
    v.Normalize();
    EXPECT_EQ(Bits(v.X), Bits(0.6f));
    EXPECT_EQ(Bits(v.Y), Bits(0.8f));
    EXPECT_TRUE(SameBits(Vec2f::Normalized({3, 4}), v));
    // A zero vector has no direction and is not special-cased: each component comes out as NaN, so
    // callers have to test for zero themselves.
    const Vec2f zero = Vec2f::Normalized(Vec2f::Zero);
    EXPECT_TRUE(std::isnan(zero.X) && std::isnan(zero.Y));
    // The dot product is -1, so twice the normal is added: (1, -1) + (0, 2) = (1, 1).
    EXPECT_EQ(Vec2f::Reflect({1, -1}, {0, 1}), Vec2f(1, 1));
}

TEST(Vec2f, EqualityIsExactPerComponent) {
    const Vec2f withNaN{NaN, 0};
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(withNaN.Equals(withNaN));
    EXPECT_TRUE(Vec2f(0, 0) == Vec2f(-0.0f, 0));
    EXPECT_TRUE(Vec2f(1, 2).EqualsObject(std::any(Vec2f(1, 2))));
    EXPECT_FALSE(Vec2f(1, 2).EqualsObject(std::any(Vec2f(1, 3))));
    // Another stored type or an empty std::any means not equal; neither may let a
    // std::bad_any_cast escape.
    EXPECT_FALSE(Vec2f(1, 2).EqualsObject(std::any(1)));
    EXPECT_FALSE(Vec2f(1, 2).EqualsObject(std::any()));
}

TEST(Vec2f, HashChainsTheFloatHashes) {
    // Zeros of either sign compare equal, so they must also share a hash code.
    EXPECT_EQ(Vec2f(0.0f, 0.0f).GetHashCode(), Vec2f(-0.0f, -0.0f).GetHashCode());
    EXPECT_EQ(Vec2f(0.0f, 0.0f).GetHashCode(), 0);
    // Every NaN hashes to 0x7F800000; 0x7F800000 * 397 wraps to 0xB9800000.
    EXPECT_EQ(Vec2f(NaN, 0).GetHashCode(), static_cast<std::int32_t>(0xB9800000u));
    EXPECT_EQ(Vec2f(-NaN, 0).GetHashCode(), Vec2f(NaN, 0).GetHashCode());
    EXPECT_EQ(Vec2f(0, 1).GetHashCode(), 0x3F800000);
    // X's hash is multiplied by 397 before Y's joins it. The product is formed in unsigned
    // arithmetic, where wrapping is defined, and comes to 0x79800000.
    EXPECT_EQ(Vec2f(1, 0).GetHashCode(), static_cast<std::int32_t>(0x3F800000u * 397u));
}

TEST(Vec2f, TextForms) {
    EXPECT_EQ(Vec2f(1, 2).ToString(), "{X:1 Y:2}");
    // The float nearest to 0.6 is not exactly 0.6, but the text must be the short form and not
    // 0.60000002.
    EXPECT_EQ(Vec2f(0.6f, -1.5f).ToString(), "{X:0.6 Y:-1.5}");
    EXPECT_EQ(Vec2f(NaN, 1e10f).ToString(), "{X:NaN Y:1e+10}");
    EXPECT_EQ(Vec2f(testing::Infinity, -testing::Infinity).ToString(), "{X:Infinity Y:-Infinity}");
    EXPECT_EQ(Vec2f(-0.0f, 0.1f).DebugText(), "-0 0.1");
    EXPECT_EQ(Vec2f(1, 2).DebugText(), "1 2");
}

TEST(Vec2f, ConstructionConversionAndConstants) {
    EXPECT_EQ(Vec2f(3.5f), Vec2f(3.5f, 3.5f));
    EXPECT_EQ(Vec2f(), Vec2f::Zero);
    EXPECT_EQ(Vec2f::One, Vec2f(1, 1));
    EXPECT_EQ(Vec2f::UnitX, Vec2f(1, 0));
    EXPECT_EQ(Vec2f::UnitY, Vec2f(0, 1));
    const FloatPair pair = Vec2f(4, 5).ToFloatPair();
    EXPECT_EQ(pair[0], 4.0f);
    EXPECT_EQ(pair[1], 5.0f);
    EXPECT_EQ(Vec2f::OperatorFromFloatPair({6, 7}), Vec2f(6, 7));
    float x = 0, y = 0;
    Vec2f(8, 9).Deconstruct(x, y);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(y, 9.0f);
    // Two floats with no padding, so consecutive elements of an array lie as tightly packed
    // floats.
    static_assert(sizeof(Vec2f) == 2 * sizeof(float));
}

TEST(Vec2f, ByReferenceFormsMatchValueFormsEvenWhenAliased) {
    const Matrix4 m = testing::MixedMatrix();
    const QuaternionValue q = testing::MixedQuaternion();
    auto forms = testing::CommonForms<Vec2f>({0.3f, -9.1f}, {2.2f, 1.9f});
    forms.push_back({"Reflect", Vec2f::Reflect, Vec2f::ReflectRef});
    // The list holds two-operand functions, so the lambdas take a second vector and ignore it.
    // They capture m and q by reference, which is fine because the list is used only inside this
    // test.
    forms.push_back({"Transform", [&m](Vec2f x, Vec2f) { return Vec2f::Transform(x, m); },
                     [&m](const Vec2f& x, const Vec2f&, Vec2f& r) { Vec2f::TransformRef(x, m, r); }});
    forms.push_back({"TransformNormal", [&m](Vec2f x, Vec2f) { return Vec2f::TransformNormal(x, m); },
                     [&m](const Vec2f& x, const Vec2f&, Vec2f& r) { Vec2f::TransformNormalRef(x, m, r); }});
    forms.push_back({"TransformByQuaternion", [&q](Vec2f x, Vec2f) { return Vec2f::TransformByQuaternion(x, q); },
                     [&q](const Vec2f& x, const Vec2f&, Vec2f& r) { Vec2f::TransformByQuaternionRef(x, q, r); }});
    // With the result stored in the operand itself, writing X before Y has been computed from the
    // old X would give a wrong Y.
    testing::ExpectByReferenceMatchesValue(forms, A, B);
    testing::ExpectFloatByReferenceMatchesValue(A, B);
}

}  // namespace
}  // namespace fw
