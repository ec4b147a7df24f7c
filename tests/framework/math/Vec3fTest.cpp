/*
 * Holds Vec3f to exact results, covering arithmetic, cross products, transforms, interpolation,
 * identity and array calls. Reference bit patterns guard the places where intermediate precision
 * shows, and small hand-worked cases guard sign, component order and axis conventions.
 * Single-value transforms are the yardstick for the array and range forms, which must agree with
 * them bit for bit. Failing array calls are run against a destination of marker values to show
 * that arguments are checked before anything is stored.
 */
#include "framework/math/Vec3f.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/ScalarMath.h"
#include "tests/framework/math/VectorTestSupport.h"

namespace fw {
namespace {

using testing::Bits;
using testing::NaN;
using testing::SameBits;

// Inputs for which single-precision evaluation (or single-precision differences in the distance)
// would give other floats than the double evaluation.
constexpr Vec3f A{-3.7121777534484863f, -8.285277366638184f, -0.5186715722084045f};
constexpr Vec3f B{4.358280181884766f, 1.8121939897537231f, -1.0509687662124634f};

// Takes raw bit patterns instead of floats, so a result one rounding step away fails, and +0 and
// -0 count as different.
void ExpectBits(const Vec3f& v, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    EXPECT_EQ(Bits(v.X), x);
    EXPECT_EQ(Bits(v.Y), y);
    EXPECT_EQ(Bits(v.Z), z);
}

TEST(Vec3f, ProductsAndLengthsMatchReferenceBits) {
    // In decimal these are about -30.65 for the dot product, 82.70 for the squared length and 9.09
    // for the length.
    EXPECT_EQ(Bits(Vec3f::Dot(A, B)), 0xC1F52F60u);
    EXPECT_EQ(Bits(A.LengthSquared()), 0x42A563E5u);
    EXPECT_EQ(Bits(A.Length()), 0x41117FBCu);
    // The differences stay in double: rounding them to floats first would give 0x43275FE2.
    EXPECT_EQ(Bits(Vec3f::DistanceSquared(A, B)), 0x43275FE3u);
    // About 12.94, the root of the 167.37 above.
    EXPECT_EQ(Bits(Vec3f::Distance(A, B)), 0x414EFF50u);
    // X is A.Y * B.Z - A.Z * B.Y, about 8.71 + 0.94 = 9.65.
    ExpectBits(Vec3f::Cross(A, B), 0x411A5C2Au, 0xC0C52E47u, 0x41EB0F1Au);
    ExpectBits(Vec3f::Reflect(A, B), 0x4383B791u, 0x42CD9745u, 0xC281E0D6u);
}

TEST(Vec3f, TransformsMatchReferenceBits) {
    const Matrix4 m = testing::MixedMatrix();
    ExpectBits(Vec3f::Transform(A, m), 0xC1036E4Fu, 0xC243CF70u, 0x42B77AC2u);
    // Compared with the line above, the translation is missing: the results differ by about 9.64,
    // 9.30 and 3.08 in X, Y and Z.
    ExpectBits(Vec3f::TransformNormal(A, m), 0xC18EDDCCu, 0xC268FDADu, 0x42B15297u);
    ExpectBits(Vec3f::TransformByQuaternion(A, testing::MixedQuaternion()), 0xC116345Du, 0xC08AB9D4u, 0xBFC148C1u);
}

TEST(Vec3f, GeometryExamples) {
    // X cross Y gives Z, and swapping the operands flips the sign, so argument order matters to
    // callers.
    EXPECT_EQ(Vec3f::Cross(Vec3f::UnitX, Vec3f::UnitY), Vec3f::UnitZ);
    EXPECT_EQ(Vec3f::Cross(Vec3f::UnitY, Vec3f::UnitX), Vec3f(0, 0, -1));
    EXPECT_EQ(Vec3f::Reflect({1, -1, 0}, {0, 1, 0}), Vec3f(1, 1, 0));
    const Matrix4 translate = testing::TranslationMatrix(10, 20, 30);
    EXPECT_EQ(Vec3f::Transform({1, 2, 3}, translate), Vec3f(11, 22, 33));
    EXPECT_EQ(Vec3f::TransformNormal({1, 2, 3}, translate), Vec3f(1, 2, 3));
    // A quarter turn about Z has 0.70710677, the sine and cosine of 45 degrees, in its Z and W
    // parts, and carries X onto Y.
    const Vec3f quarterTurn =
        Vec3f::TransformByQuaternion({1, 0, 0}, testing::MakeQuaternion(0, 0, 0.70710677f, 0.70710677f));
    // That constant is rounded, so X and Y may miss 0 and 1 by a tiny amount and get a tolerance.
    // Z is built from zero terms only and must be exact.
    EXPECT_NEAR(quarterTurn.X, 0.0f, 1e-6f);
    EXPECT_NEAR(quarterTurn.Y, 1.0f, 1e-6f);
    EXPECT_EQ(quarterTurn.Z, 0.0f);
}

TEST(Vec3f, Normalization) {
    Vec3f v{0, 3, 4};
    v.Normalize();
    // The length is 5. The first pattern, 0u, demands a positive zero in X.
    ExpectBits(v, 0u, Bits(0.6f), Bits(0.8f));
    const Vec3f zero = Vec3f::Normalized(Vec3f::Zero);
    EXPECT_TRUE(std::isnan(zero.X) && std::isnan(zero.Y) && std::isnan(zero.Z));
}

TEST(Vec3f, InterpolationsApplyTheScalarFormulasPerComponent) {
    // Exact in float (whole numbers, amount 1/4); the expected values are worked out by hand.
    const Vec3f v1{1, -2, 3}, v2{5, 6, -1}, v3{-3, 10, 7}, v4{7, -4, 11};
    const float s = 0.25f;
    // Z runs downwards here, from 3 to -1, so a quarter of the way is 3 - 1 = 2.
    EXPECT_TRUE(SameBits(Vec3f::Lerp(v1, v2, s), Vec3f(2, 0, 2)));
    EXPECT_TRUE(SameBits(Vec3f::LerpWeighted(v1, v2, s), Vec3f(2, 0, 2)));
    EXPECT_TRUE(SameBits(Vec3f::Barycentric(v1, v2, v3, 0.25f, 0.5f), Vec3f(0, 6, 4)));
    // The eased amount is 0.15625, so Z is 3 - 4 * 0.15625 = 2.375.
    EXPECT_TRUE(SameBits(Vec3f::SmoothStep(v1, v2, s), Vec3f(1.625f, -0.75f, 2.375f)));
    // For Z the points are 3, -1, 7 and 11. The curve starts at the second one, -1, and has
    // climbed to 0.25 at a quarter of the way to 7.
    EXPECT_TRUE(SameBits(Vec3f::CatmullRom(v1, v2, v3, v4, s), Vec3f(3.421875f, 7.703125f, 0.25f)));
    EXPECT_TRUE(SameBits(Vec3f::Hermite(v1, v3, v2, v4, s), Vec3f(0.875f, 0.84375f, 2.84375f)));

    // The tangent must not be touched at amount 1, as a NaN times a zero weight would still spoil
    // the sum.
    EXPECT_TRUE(SameBits(Vec3f::Hermite(v1, {NaN, NaN, NaN}, v2, v3, 1.0f), v2));
    EXPECT_TRUE(SameBits(Vec3f::SmoothStep(v1, v2, -2.0f), v1));
}

TEST(Vec3f, ArithmeticLimitsAndRounding) {
    const Vec3f a{1.5f, -2, 3}, b{4, 8, -0.5f};
    EXPECT_EQ(a + b, Vec3f(5.5f, 6, 2.5f));
    EXPECT_EQ(a - b, Vec3f(-2.5f, -10, 3.5f));
    EXPECT_EQ(a * b, Vec3f(6, -16, -1.5f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / b, Vec3f(0.375f, -0.25f, -6));
    EXPECT_EQ(Bits((Vec3f(5) / 3.0f).Z), 0x3FD55556u);  // times float(1/3), not divided by 3
    EXPECT_EQ(-a, Vec3f(-1.5f, 2, -3));
    EXPECT_EQ(Vec3f::Clamp({5, -5, 0.5f}, Vec3f::Zero, Vec3f::One), Vec3f(1, 0, 0.5f));
    // Crossed bounds resolve to the lower bound, 5, not to the upper bound of 1.
    EXPECT_EQ(Vec3f::Clamp({0, 0, 0}, {5, 5, 5}, Vec3f::One), Vec3f(5, 5, 5));
    EXPECT_EQ(Vec3f::Max({NaN, 1, 2}, {0, 3, 1}), Vec3f(0, 3, 2));
    EXPECT_EQ(Vec3f::Min({NaN, 1, 2}, {0, 3, 1}), Vec3f(0, 1, 1));
    // Ties go to the even number: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
    EXPECT_EQ(Vec3f::Round({0.5f, 1.5f, -2.5f}), Vec3f(0, 2, -2));
    // EXPECT_EQ uses ==, which treats both zeros as equal, so the sign of the first component is
    // not part of this check.
    EXPECT_EQ(Vec3f::Ceiling({-0.5f, 0.5f, 2}), Vec3f(-0.0f, 1, 2));
    EXPECT_EQ(Vec3f::Floor({-0.5f, 0.5f, 2}), Vec3f(-1, 0, 2));
    Vec3f v{1.5f, 2.5f, -1.5f};
    v.RoundInPlace();
    EXPECT_EQ(v, Vec3f(2, 2, -2));
    // The in-place calls overwrite v, so it is set again before each one. 1.5 and 2.5 both rounded
    // to 2 above, while floor separates them.
    v = {1.5f, 2.5f, -1.5f};
    v.FloorInPlace();
    EXPECT_EQ(v, Vec3f(1, 2, -2));
    v = {1.5f, 2.5f, -1.5f};
    v.CeilingInPlace();
    EXPECT_EQ(v, Vec3f(2, 3, -1));
}

TEST(Vec3f, IdentityAndText) {
    const Vec3f withNaN{0, 0, NaN};
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(withNaN.Equals(withNaN));
    EXPECT_TRUE(Vec3f(0, -0.0f, 0) == Vec3f(-0.0f, 0, 0));
    EXPECT_TRUE(Vec3f(1, 2, 3).EqualsObject(std::any(Vec3f(1, 2, 3))));
    // The stored value is a Vec2f, so the type already differs and no components are compared.
    EXPECT_FALSE(Vec3f(1, 2, 3).EqualsObject(std::any(Vec2f(1, 2))));
    EXPECT_EQ(Vec3f(-0.0f, 0, -0.0f).GetHashCode(), 0);
    EXPECT_EQ(Vec3f(0, 0, 1).GetHashCode(), 0x3F800000);
    EXPECT_EQ(Vec3f(0, 1, 0).GetHashCode(), static_cast<std::int32_t>(0x3F800000u * 397u));
    // Z enters the hash unscaled, Y times 397 and X times 397 twice. For X = 1 the product wraps
    // to 0x6B800000.
    EXPECT_EQ(Vec3f(1, 0, 0).GetHashCode(), static_cast<std::int32_t>(0x3F800000u * 397u * 397u));
    EXPECT_EQ(Vec3f(0, NaN, 0).GetHashCode(), Vec3f(0, -NaN, 0).GetHashCode());
    EXPECT_EQ(Vec3f(1, 2.5f, -3).ToString(), "{X:1 Y:2.5 Z:-3}");
    EXPECT_EQ(Vec3f(1, 2.5f, -3).DebugText(), "1 2.5 -3");
}

TEST(Vec3f, ConstructionConversionAndConstants) {
    EXPECT_EQ(Vec3f(2), Vec3f(2, 2, 2));
    EXPECT_EQ(Vec3f(Vec2f(1, 2), 3), Vec3f(1, 2, 3));
    EXPECT_EQ(Vec3f(), Vec3f::Zero);
    EXPECT_EQ(Vec3f::OperatorFromFloatTriple({4, 5, 6}), Vec3f(4, 5, 6));
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into more macro arguments.
    EXPECT_EQ(Vec3f(4, 5, 6).ToFloatTriple(), (FloatTriple{4, 5, 6}));
    float x = 0, y = 0, z = 0;
    Vec3f(7, 8, 9).Deconstruct(x, y, z);
    EXPECT_EQ(Vec3f(x, y, z), Vec3f(7, 8, 9));
    EXPECT_EQ(Vec3f::Up, Vec3f::UnitY);
    EXPECT_EQ(Vec3f::Down, Vec3f(0, -1, 0));
    EXPECT_EQ(Vec3f::Right, Vec3f::UnitX);
    EXPECT_EQ(Vec3f::Left, Vec3f(-1, 0, 0));
    // Forward points along negative Z. With Right as X and Up as Y this makes a right-handed
    // frame, since X cross Y is Backward.
    EXPECT_EQ(Vec3f::Forward, Vec3f(0, 0, -1));
    EXPECT_EQ(Vec3f::Backward, Vec3f::UnitZ);
    EXPECT_EQ(Vec3f::One, Vec3f(1, 1, 1));
    static_assert(sizeof(Vec3f) == 3 * sizeof(float));
}

TEST(Vec3f, ByReferenceFormsMatchValueFormsEvenWhenAliased) {
    const Matrix4 m = testing::MixedMatrix();
    const QuaternionValue q = testing::MixedQuaternion();
    auto forms = testing::CommonForms<Vec3f>({0.3f, -9.1f, 1.1f}, {2.2f, 1.9f, -4.0f});
    // Cross is the form most exposed to aliasing: Y needs both operands' old X and Z needs old X
    // and Y, so storing components one at a time into an operand would corrupt the rest.
    forms.push_back({"Cross", Vec3f::Cross, Vec3f::CrossRef});
    forms.push_back({"Reflect", Vec3f::Reflect, Vec3f::ReflectRef});
    forms.push_back({"Transform", [&m](Vec3f x, Vec3f) { return Vec3f::Transform(x, m); },
                     [&m](const Vec3f& x, const Vec3f&, Vec3f& r) { Vec3f::TransformRef(x, m, r); }});
    forms.push_back({"TransformNormal", [&m](Vec3f x, Vec3f) { return Vec3f::TransformNormal(x, m); },
                     [&m](const Vec3f& x, const Vec3f&, Vec3f& r) { Vec3f::TransformNormalRef(x, m, r); }});
    forms.push_back({"TransformByQuaternion", [&q](Vec3f x, Vec3f) { return Vec3f::TransformByQuaternion(x, q); },
                     [&q](const Vec3f& x, const Vec3f&, Vec3f& r) { Vec3f::TransformByQuaternionRef(x, q, r); }});
    testing::ExpectByReferenceMatchesValue(forms, A, B);
    testing::ExpectFloatByReferenceMatchesValue(A, B);
}

TEST(Vec3f, ArrayFormsEqualTheirSingleValueForms) {
    const Matrix4 m = testing::MixedMatrix();
    const QuaternionValue q = testing::MixedQuaternion();
    const std::vector<Vec3f> source{A, B, {1, 2, 3}};
    std::vector<Vec3f> out(3);
    Vec3f::TransformArray(source, m, out);
    Vec3f::TransformArrayRange(source, 0, m, out, 0, 3);
    // Equality is by bits, so the array loops must evaluate in the same precision and order as the
    // single-value calls.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec3f::Transform(source[i], m))) << i;
    }
    Vec3f::TransformNormalArray(source, m, out);
    Vec3f::TransformNormalArrayRange(source, 0, m, out, 0, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec3f::TransformNormal(source[i], m))) << i;
    }
    Vec3f::TransformArrayByQuaternion(source, q, out);
    Vec3f::TransformArrayRangeByQuaternion(source, 0, q, out, 0, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec3f::TransformByQuaternion(source[i], q))) << i;
    }
}

TEST(Vec3f, ArrayFormsCheckEverythingBeforeWriting) {
    const Matrix4 translate = testing::TranslationMatrix(10, 20, 30);
    const QuaternionValue q = testing::MakeQuaternion(0, 0, 0, 1);
    std::vector<Vec3f> source(4, Vec3f(1));
    const Vec3f untouched{-7, -7, -7};
    std::vector<Vec3f> shortDestination(3, untouched);
    EXPECT_THROW(Vec3f::TransformArray(source, translate, shortDestination), ArgumentError);
    EXPECT_THROW(Vec3f::TransformNormalArray(source, translate, shortDestination), ArgumentError);
    EXPECT_THROW(Vec3f::TransformArrayByQuaternion(source, q, shortDestination), ArgumentError);
    // Both sides are too short here: 1 + 4 passes the four source elements, and four results do
    // not fit into three slots.
    EXPECT_THROW(Vec3f::TransformArrayRange(source, 1, translate, shortDestination, 0, 4), ArgumentError);
    // Only the destination is at fault: 2 + 2 is 4, one more than its size, while the source has
    // enough elements.
    EXPECT_THROW(Vec3f::TransformArrayRangeByQuaternion(source, 0, q, shortDestination, 2, 2), ArgumentError);
    // The largest 32-bit index plus 1 would wrap to a negative number in 32-bit arithmetic and
    // slip past a simple end check.
    EXPECT_THROW(Vec3f::TransformNormalArrayRange(source, 0, translate, shortDestination, 2147483647, 1),
                 ArgumentError);
    // -1 + 1 is 0, which is inside the array, so this is reported as a bad index and not as a bad
    // range.
    EXPECT_THROW(Vec3f::TransformArrayRange(source, -1, translate, shortDestination, 0, 1), IndexOutOfRangeError);
    EXPECT_THROW(Vec3f::TransformArray(std::nullopt, translate, shortDestination), ArgumentNullError);
    EXPECT_THROW(Vec3f::TransformArrayRangeByQuaternion(source, 0, q, std::nullopt, 0, 1), ArgumentNullError);
    // One look at the end covers the calls above, since a store by any of them into one of the
    // three slots would have replaced a marker.
    for (const Vec3f& v : shortDestination) {
        EXPECT_TRUE(SameBits(v, untouched));
    }
}

TEST(Vec3f, InPlaceArrayTransformReadsEachElementBeforeWritingIt) {
    std::vector<Vec3f> points{{1, 2, 3}, {4, 5, 6}};
    // Source and destination indices are equal, so each point is replaced only by its own result
    // and nothing is translated twice. An offset between the two would lose that.
    Vec3f::TransformArray(points, testing::TranslationMatrix(10, 20, 30), points);
    EXPECT_EQ(points[0], Vec3f(11, 22, 33));
    EXPECT_EQ(points[1], Vec3f(14, 25, 36));
}

}  // namespace
}  // namespace fw
