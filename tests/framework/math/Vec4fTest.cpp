/*
 * Exercises Vec4f, including how two- and three-component vectors are widened to four when a
 * matrix transforms them. Reference bits and hand-worked numbers cover the arithmetic, and W gets
 * its own values so that a forgotten fourth component shows. Rotation by quaternion is expected to
 * raise NotImplementedError, but only after the arguments have passed their checks and only when
 * there is an element to process. Matrix array calls are first made to fail against marker values,
 * then run properly on the same destination and compared with the single-value call.
 */
#include "framework/math/Vec4f.h"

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

// Inputs for which single-precision evaluation would give other floats than the double evaluation.
constexpr Vec4f A{2.935272455215454f, 6.723464488983154f, 9.226469993591309f, 9.528615951538086f};
constexpr Vec4f B{9.870121002197266f, 5.796951770782471f, -3.873737335205078f, -6.4740376472473145f};

void ExpectBits(const Vec4f& v, std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w) {
    EXPECT_EQ(Bits(v.X), x);
    EXPECT_EQ(Bits(v.Y), y);
    EXPECT_EQ(Bits(v.Z), z);
    EXPECT_EQ(Bits(v.W), w);
}

TEST(Vec4f, ProductsAndLengthsMatchReferenceBits) {
    // Roughly -29.48 for the dot product, 229.74 for the squared length and 15.16 for the length.
    EXPECT_EQ(Bits(Vec4f::Dot(A, B)), 0xC1EBDC0Du);
    EXPECT_EQ(Bits(A.LengthSquared()), 0x4365BE3Au);
    EXPECT_EQ(Bits(A.Length()), 0x41728436u);
    // The differences stay in double: rounding them to floats first would give 0x43EE5350.
    EXPECT_EQ(Bits(Vec4f::DistanceSquared(A, B)), 0x43EE5351u);
    // About 21.83, the root of 476.65.
    EXPECT_EQ(Bits(Vec4f::Distance(A, B)), 0x41AEA8A0u);
}

TEST(Vec4f, TransformsMatchReferenceBits) {
    const Matrix4 m = testing::MixedMatrix();
    ExpectBits(Vec4f::Transform(A, m), 0x420923CDu, 0x433E3C1Fu, 0xC100FC6Bu, 0xC2B08074u);
    // The missing W counts as 1. A.W is about 9.53, so the X above is larger by 8.53 times the
    // matrix's X translation of 9.64, about 82.25.
    ExpectBits(Vec4f::TransformVec3f({A.X, A.Y, A.Z}, m), 0xC23FDB06u, 0x42DDEB8Au, 0xC2094425u, 0xC2D7ECE5u);
    // Here Z counts as 0 and W as 1, so the third row of the matrix has no influence.
    ExpectBits(Vec4f::TransformVec2f({A.X, A.Y}, m), 0x41DC8E32u, 0x4257493Bu, 0xC28C05F5u, 0xC1BB68BAu);
}

TEST(Vec4f, TransformExamples) {
    const Matrix4 translate = testing::TranslationMatrix(10, 20, 30);
    EXPECT_EQ(Vec4f::TransformVec3f({1, 2, 3}, translate), Vec4f(11, 22, 33, 1));
    // With W = 0 the vector is a direction and the translation drops out; with W = 1, on the next
    // line, it is a point and moves. No division by W takes place.
    EXPECT_EQ(Vec4f::Transform({1, 2, 3, 0}, translate), Vec4f(1, 2, 3, 0));
    EXPECT_EQ(Vec4f::Transform({1, 2, 3, 1}, translate), Vec4f(11, 22, 33, 1));
    // A zero translation changes nothing, which exposes the values filled in for the missing
    // components: Z = 0 and W = 1.
    EXPECT_EQ(Vec4f::TransformVec2f({1, 2}, testing::TranslationMatrix(0, 0, 0)), Vec4f(1, 2, 0, 1));
}

TEST(Vec4f, QuaternionRotationsAreNotOffered) {
    const QuaternionValue q = testing::MakeQuaternion(0, 0, 0, 1);
    Vec4f out;
    // Each single-value form raises the error, by value and by reference, and for two, three or
    // four components.
    EXPECT_THROW(Vec4f::TransformByQuaternion(A, q), NotImplementedError);
    EXPECT_THROW(Vec4f::TransformByQuaternionRef(A, q, out), NotImplementedError);
    EXPECT_THROW(Vec4f::TransformVec2fByQuaternion({1, 2}, q), NotImplementedError);
    EXPECT_THROW(Vec4f::TransformVec2fByQuaternionRef({1, 2}, q, out), NotImplementedError);
    EXPECT_THROW(Vec4f::TransformVec3fByQuaternion({1, 2, 3}, q), NotImplementedError);
    EXPECT_THROW(Vec4f::TransformVec3fByQuaternionRef({1, 2, 3}, q, out), NotImplementedError);

    std::vector<Vec4f> empty;
    // With no elements there is nothing to rotate, so the error does not arise. It belongs to
    // processing an element, not to calling the function.
    EXPECT_NO_THROW(Vec4f::TransformArrayByQuaternion(empty, q, empty));
    std::vector<Vec4f> source(2, Vec4f::One);
    std::vector<Vec4f> destination(2, Vec4f::Zero);
    EXPECT_NO_THROW(Vec4f::TransformArrayRangeByQuaternion(source, 0, q, destination, 0, 0));
    EXPECT_THROW(Vec4f::TransformArrayByQuaternion(source, q, destination), NotImplementedError);
    // One valid element is enough to raise the error.
    EXPECT_THROW(Vec4f::TransformArrayRangeByQuaternion(source, 1, q, destination, 0, 1), NotImplementedError);
    // The arguments are checked first.
    EXPECT_THROW(Vec4f::TransformArrayByQuaternion(std::nullopt, q, destination), ArgumentNullError);
    EXPECT_THROW(Vec4f::TransformArrayRangeByQuaternion(source, 0, q, std::nullopt, 0, 1), ArgumentNullError);
    // 1 + 2 is 3, past the two source elements, so the range error comes before
    // NotImplementedError.
    EXPECT_THROW(Vec4f::TransformArrayRangeByQuaternion(source, 1, q, destination, 0, 2), ArgumentError);
    // The negative index is also noticed before the rotation is attempted.
    EXPECT_THROW(Vec4f::TransformArrayRangeByQuaternion(source, -1, q, destination, 0, 1), IndexOutOfRangeError);
    std::vector<Vec4f> shortDestination(1);
    EXPECT_THROW(Vec4f::TransformArrayByQuaternion(source, q, shortDestination), ArgumentError);
    EXPECT_EQ(destination[0], Vec4f::Zero);
}

TEST(Vec4f, ArrayTransformsCheckEverythingBeforeWriting) {
    const Matrix4 m = testing::MixedMatrix();
    const std::vector<Vec4f> source{A, B, Vec4f::UnitW};
    const Vec4f untouched{-5, -5, -5, -5};
    std::vector<Vec4f> destination(3, untouched);
    // 1 + 3 is 4, but the source has three elements.
    EXPECT_THROW(Vec4f::TransformArrayRange(source, 1, m, destination, 0, 3), ArgumentError);
    // The sum exceeds the 32-bit range, so it must not be computed in a way that wraps below zero
    // and looks acceptable.
    EXPECT_THROW(Vec4f::TransformArrayRange(source, 0, m, destination, 2147483647, 2), ArgumentError);
    EXPECT_THROW(Vec4f::TransformArrayRange(source, 0, m, destination, -1, 1), IndexOutOfRangeError);
    EXPECT_THROW(Vec4f::TransformArrayRange(std::nullopt, 0, m, destination, 0, 1), ArgumentNullError);
    std::vector<Vec4f> shortDestination(2, untouched);
    EXPECT_THROW(Vec4f::TransformArray(source, m, shortDestination), ArgumentError);
    EXPECT_THROW(Vec4f::TransformArray(source, m, std::nullopt), ArgumentNullError);
    // This has to run before the successful call below, which fills the same vector.
    for (const Vec4f& v : destination) {
        EXPECT_TRUE(SameBits(v, untouched));
    }

    Vec4f::TransformArray(source, m, destination);
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_TRUE(SameBits(destination[i], Vec4f::Transform(source[i], m))) << i;
    }
    std::vector<Vec4f> ranged(3, untouched);
    // Two elements from index 1: B goes to slot 0 and UnitW to slot 1. Slot 2 is outside the range
    // and must keep its marker.
    Vec4f::TransformArrayRange(source, 1, m, ranged, 0, 2);
    EXPECT_TRUE(SameBits(ranged[0], Vec4f::Transform(B, m)));
    EXPECT_TRUE(SameBits(ranged[2], untouched));
}

TEST(Vec4f, ArithmeticLimitsAndNormalization) {
    const Vec4f a{1.5f, -2, 3, 8}, b{4, 8, -0.5f, 2};
    EXPECT_EQ(a + b, Vec4f(5.5f, 6, 2.5f, 10));
    EXPECT_EQ(a - b, Vec4f(-2.5f, -10, 3.5f, 6));
    EXPECT_EQ(a * b, Vec4f(6, -16, -1.5f, 16));
    EXPECT_EQ(0.5f * a, a * 0.5f);
    EXPECT_EQ(a / b, Vec4f(0.375f, -0.25f, -6, 4));
    EXPECT_EQ(Bits((Vec4f(5) / 3.0f).W), 0x3FD55556u);  // times float(1/3), not divided by 3
    EXPECT_EQ(-a, Vec4f(-1.5f, 2, -3, -8));
    EXPECT_EQ(Vec4f::Clamp({5, -5, 0.5f, 0}, Vec4f::Zero, Vec4f::One), Vec4f(1, 0, 0.5f, 0));
    // The lower bound of 5 wins over the upper bound of 1.
    EXPECT_EQ(Vec4f::Clamp(Vec4f::Zero, Vec4f(5), Vec4f::One), Vec4f(5));
    // The NaN is in the first argument and gives way to 0. The equal values in W just come back as
    // 3.
    EXPECT_EQ(Vec4f::Max({NaN, 1, 2, 3}, {0, 3, 1, 3}), Vec4f(0, 3, 2, 3));
    EXPECT_EQ(Vec4f::Min({NaN, 1, 2, 3}, {0, 3, 1, 3}), Vec4f(0, 1, 1, 3));
    // 0.5, 1.5 and -2.5 are ties and go to the even neighbour, while 2.6 simply rounds to 3.
    EXPECT_EQ(Vec4f::Round({0.5f, 1.5f, -2.5f, 2.6f}), Vec4f(0, 2, -2, 3));
    // The ceiling of -0.5 may be a negative zero; == accepts it as 0.
    EXPECT_EQ(Vec4f::Ceiling({-0.5f, 0.5f, 2, 2.1f}), Vec4f(0, 1, 2, 3));
    EXPECT_EQ(Vec4f::Floor({-0.5f, 0.5f, 2, 2.1f}), Vec4f(-1, 0, 2, 2));
    Vec4f v{1.5f, 2.5f, -1.5f, 0.2f};
    v.RoundInPlace();
    EXPECT_EQ(v, Vec4f(2, 2, -2, 0));
    v = {1.5f, 2.5f, -1.5f, 0.2f};
    v.FloorInPlace();
    EXPECT_EQ(v, Vec4f(1, 2, -2, 0));
    v = {1.5f, 2.5f, -1.5f, 0.2f};
    v.CeilingInPlace();
    EXPECT_EQ(v, Vec4f(2, 3, -1, 1));

    // Four ones have length 2, so each component becomes exactly 0.5.
    EXPECT_EQ(Vec4f::Normalized(Vec4f::One), Vec4f(0.5f));
    // Dividing by a zero length is not guarded against, and NaN in all four components is the
    // agreed result.
    const Vec4f zero = Vec4f::Normalized(Vec4f::Zero);
    EXPECT_TRUE(std::isnan(zero.X) && std::isnan(zero.Y) && std::isnan(zero.Z) && std::isnan(zero.W));
}

TEST(Vec4f, InterpolationsApplyTheScalarFormulasPerComponent) {
    // Exact in float (whole numbers, amount 1/4); the expected values are worked out by hand.
    const Vec4f v1{1, -2, 3, -8}, v2{5, 6, -1, 4}, v3{-3, 10, 7, 2}, v4{7, -4, 11, -6};
    const float s = 0.25f;
    // W goes from -8 to 4, so a quarter of the way is -8 + 3 = -5.
    EXPECT_TRUE(SameBits(Vec4f::Lerp(v1, v2, s), Vec4f(2, 0, 2, -5)));
    EXPECT_TRUE(SameBits(Vec4f::LerpWeighted(v1, v2, s), Vec4f(2, 0, 2, -5)));
    // W is -8 + 0.25 * 12 + 0.5 * 10 = 0. The comparison is by bits, so it has to be a positive
    // zero.
    EXPECT_TRUE(SameBits(Vec4f::Barycentric(v1, v2, v3, 0.25f, 0.5f), Vec4f(0, 6, 4, 0)));
    EXPECT_TRUE(SameBits(Vec4f::SmoothStep(v1, v2, s), Vec4f(1.625f, -0.75f, 2.375f, -6.125f)));
    // For W the points are -8, 4, 2 and -6. The curve starts at 4 and first bulges upwards to
    // 4.625 before heading for 2.
    EXPECT_TRUE(SameBits(Vec4f::CatmullRom(v1, v2, v3, v4, s), Vec4f(3.421875f, 7.703125f, 0.25f, 4.625f)));
    // W is 0.84375 * -8 + 0.140625 * 2 + 0.15625 * 4 + 0.046875 * 6 = -5.5625, with v3 and v4 as
    // tangents.
    EXPECT_TRUE(SameBits(Vec4f::Hermite(v1, v3, v2, v4, s), Vec4f(0.875f, 0.84375f, 2.84375f, -5.5625f)));

    // Both ends return the stored value untouched, so NaN tangents cannot leak into amounts 1 and
    // 0.
    EXPECT_TRUE(SameBits(Vec4f::Hermite(v1, Vec4f(NaN), v2, v3, 1.0f), v2));
    EXPECT_TRUE(SameBits(Vec4f::Hermite(v1, Vec4f(NaN), v2, v3, 0.0f), v1));
    // An amount of 7 is clamped to 1.
    EXPECT_TRUE(SameBits(Vec4f::SmoothStep(v1, v2, 7.0f), v2));
}

TEST(Vec4f, IdentityAndText) {
    const Vec4f withNaN{0, 0, 0, NaN};
    EXPECT_FALSE(withNaN.Equals(withNaN));
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(Vec4f(0, 0, 0, -0.0f) == Vec4f::Zero);
    EXPECT_TRUE(Vec4f(1, 2, 3, 4).EqualsObject(std::any(Vec4f(1, 2, 3, 4))));
    EXPECT_FALSE(Vec4f(1, 2, 3, 4).EqualsObject(std::any(Vec4f(1, 2, 3, 5))));
    // A Vec3f with the same leading numbers is still another type, so it is not equal.
    EXPECT_FALSE(Vec4f(1, 2, 3, 4).EqualsObject(std::any(Vec3f(1, 2, 3))));
    // W leads the hash chain.
    EXPECT_NE(Vec4f::UnitX.GetHashCode(), Vec4f::UnitW.GetHashCode());
    EXPECT_EQ(Vec4f::UnitW.GetHashCode(), static_cast<std::int32_t>(0xB5800000u));  // 0x3F800000 * 397^3
    // Z comes last in the chain and is not multiplied, so the hash is just the bit pattern of
    // 1.0f.
    EXPECT_EQ(Vec4f::UnitZ.GetHashCode(), 0x3F800000);
    EXPECT_EQ(Vec4f(-0.0f).GetHashCode(), 0);
    // The sign bit of a NaN must not reach the hash.
    EXPECT_EQ(Vec4f(NaN, 0, 0, 0).GetHashCode(), Vec4f(-NaN, 0, 0, 0).GetHashCode());
    EXPECT_EQ(Vec4f(1, 2.5f, -3, 0.25f).ToString(), "{X:1 Y:2.5 Z:-3 W:0.25}");
    EXPECT_EQ(Vec4f(1, 2.5f, -3, 0.25f).DebugText(), "1 2.5 -3 0.25");
}

TEST(Vec4f, ConstructionConversionAndConstants) {
    EXPECT_EQ(Vec4f(2), Vec4f(2, 2, 2, 2));
    EXPECT_EQ(Vec4f::FromVec2fZW({1, 2}, 3, 4), Vec4f(1, 2, 3, 4));
    EXPECT_EQ(Vec4f::FromVec3fW({1, 2, 3}, 4), Vec4f(1, 2, 3, 4));
    EXPECT_EQ(Vec4f::OperatorFromFloatQuad({1, 2, 3, 4}), Vec4f(1, 2, 3, 4));
    // Without the outer parentheses the commas in the braces would be read as separators between
    // macro arguments.
    EXPECT_EQ(Vec4f(1, 2, 3, 4).ToFloatQuad(), (FloatQuad{1, 2, 3, 4}));
    float x = 0, y = 0, z = 0, w = 0;
    Vec4f(5, 6, 7, 8).Deconstruct(x, y, z, w);
    // Rebuilding the vector from the four outputs catches any pair written in the wrong order.
    EXPECT_EQ(Vec4f(x, y, z, w), Vec4f(5, 6, 7, 8));
    EXPECT_EQ(Vec4f(), Vec4f::Zero);
    EXPECT_EQ(Vec4f::One, Vec4f(1));
    EXPECT_EQ(Vec4f::UnitX, Vec4f(1, 0, 0, 0));
    EXPECT_EQ(Vec4f::UnitY, Vec4f(0, 1, 0, 0));
    EXPECT_EQ(Vec4f::UnitZ, Vec4f(0, 0, 1, 0));
    EXPECT_EQ(Vec4f::UnitW, Vec4f(0, 0, 0, 1));
    // Guards against padding or an extra member, either of which would spoil a tightly packed
    // float layout.
    static_assert(sizeof(Vec4f) == 4 * sizeof(float));
}

TEST(Vec4f, ByReferenceFormsMatchValueFormsEvenWhenAliased) {
    const Matrix4 m = testing::MixedMatrix();
    auto forms = testing::CommonForms<Vec4f>({0.3f, -9.1f, 1.1f, 2.0f}, {2.2f, 1.9f, -4.0f, 0.1f});
    // The matrix transform is the only one added to the common list, since the quaternion forms
    // raise an error instead of giving a value.
    forms.push_back({"Transform", [&m](Vec4f x, Vec4f) { return Vec4f::Transform(x, m); },
                     [&m](const Vec4f& x, const Vec4f&, Vec4f& r) { Vec4f::TransformRef(x, m, r); }});
    testing::ExpectByReferenceMatchesValue(forms, A, B);
    testing::ExpectFloatByReferenceMatchesValue(A, B);

    Vec4f out;
    // The operand has fewer components than the result, so these forms do not fit the list of
    // same-type functions and are compared directly.
    Vec4f::TransformVec2fRef({A.X, A.Y}, m, out);
    EXPECT_TRUE(SameBits(out, Vec4f::TransformVec2f({A.X, A.Y}, m)));
    // out still holds the previous result, so all four components have to be overwritten for the
    // bits to match.
    Vec4f::TransformVec3fRef({A.X, A.Y, A.Z}, m, out);
    EXPECT_TRUE(SameBits(out, Vec4f::TransformVec3f({A.X, A.Y, A.Z}, m)));
}

}  // namespace
}  // namespace fw
