/*
 * Checks a plane stored as a normal and a distance D, where a point p lies on the plane when
 * dot(Normal, p) + D is 0. The tests build planes in several ways, then cover dot products,
 * normalising, transforms, classification of shapes by side, equality and text, and finally the
 * PlaneMath helpers. Where a method has a by-reference twin, the twin is mostly held to the same
 * result, often with source and output being one object. Small whole numbers allow exact
 * comparison; rotated results get a tolerance.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/FloatHash.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneMath.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/ViewFrustum.h"

namespace {

using fw::PlaneSide;
using fw::PlaneValue;
using fw::Vec3f;
using fw::Vec4f;

// Used where ordering and equality comparisons must all come out false.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

// The same formula as the plane, written out: sums of double products, rounded once.
float WideDot(Vec3f n, Vec3f p, double w) {
    // Casting one factor makes the whole product double, which holds the product of two floats
    // exactly. The bracketing fixes the order of the additions, which matters because the results
    // are compared exactly; w is a double so that a product passed in is not rounded early.
    return static_cast<float>(((static_cast<double>(n.X) * p.X + static_cast<double>(n.Y) * p.Y) +
                               static_cast<double>(n.Z) * p.Z) +
                              w);
}

// The normal follows the cross product of the edges from the first point: (1,0,0) x (0,1,0) is
// (0,0,1), and swapping the last two points flips it. For the raised plane the cross product is
// (0,0,10), scaled to length 1, and D is -(1 * 3) = -3.
TEST(PlaneValue, ThreePointsGiveAUnitNormalByWindingOrder) {
    const PlaneValue ccw(Vec3f(0, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 1, 0));
    EXPECT_EQ(ccw.Normal, Vec3f(0, 0, 1));
    EXPECT_EQ(ccw.D, 0.0f);
    const PlaneValue cw(Vec3f(0, 0, 0), Vec3f(0, 1, 0), Vec3f(1, 0, 0));
    EXPECT_EQ(cw.Normal, Vec3f(0, 0, -1));

    // Off the origin: D places the plane through the points, and the normal has unit length.
    const PlaneValue raised(Vec3f(0, 0, 3), Vec3f(2, 0, 3), Vec3f(0, 5, 3));
    EXPECT_EQ(raised.Normal, Vec3f(0, 0, 1));
    EXPECT_EQ(raised.D, -3.0f);
}

TEST(PlaneValue, ConstructorsAndPlainRecord) {
    // The point comes first and the normal second. D is -dot(normal, point) = -(2 * 5) = -10, on
    // the same scale as the unnormalised normal.
    const PlaneValue pointNormal(Vec3f(0, 0, 5), Vec3f(0, 0, 2));
    EXPECT_EQ(pointNormal.Normal, Vec3f(0, 0, 2));  // kept, not normalised
    EXPECT_EQ(pointNormal.D, -10.0f);

    const PlaneValue fromFloats(1, 2, 3, 4);
    EXPECT_EQ(fromFloats.Normal, Vec3f(1, 2, 3));
    EXPECT_EQ(fromFloats.D, 4.0f);
    EXPECT_EQ(PlaneValue(Vec4f(1, 2, 3, 4)), fromFloats);
    EXPECT_EQ(PlaneValue(Vec3f(1, 2, 3), 4), fromFloats);

    const fw::FloatQuad plain = fromFloats.ToPlainPlane();
    EXPECT_EQ(plain, (fw::FloatQuad{1, 2, 3, 4}));  // normal first, unlike the fields
    EXPECT_EQ(PlaneValue::OperatorFromPlainPlane(plain), fromFloats);

    Vec3f normal;
    float d = 0.0f;
    fromFloats.Deconstruct(normal, d);
    EXPECT_EQ(normal, Vec3f(1, 2, 3));
    EXPECT_EQ(d, 4.0f);
}

// These decimals have no exact float form, so rounding between the steps could change the last
// bit. DotCoordinate adds D, DotNormal adds nothing, and Dot adds D times the vector's W.
TEST(PlaneValue, DotProductsRoundOnceFromDoubleSums) {
    const PlaneValue plane(0.1f, -0.7f, 1.3f, 2.9f);
    const Vec3f p(3.3f, 0.123f, -7.77f);
    EXPECT_EQ(plane.DotCoordinate(p), WideDot(plane.Normal, p, plane.D));
    EXPECT_EQ(plane.DotNormal(p), WideDot(plane.Normal, p, 0.0));
    EXPECT_EQ(plane.Dot(Vec4f(p.X, p.Y, p.Z, 0.5f)), WideDot(plane.Normal, p, static_cast<double>(plane.D) * 0.5));

    float byRef = 0.0f;
    plane.DotCoordinateRef(p, byRef);
    EXPECT_EQ(byRef, plane.DotCoordinate(p));
    plane.DotNormalRef(p, byRef);
    EXPECT_EQ(byRef, plane.DotNormal(p));
    plane.DotRef(Vec4f(p.X, p.Y, p.Z, 0.5f), byRef);
    EXPECT_EQ(byRef, plane.Dot(Vec4f(p.X, p.Y, p.Z, 0.5f)));
}

// D must shrink with the normal or the plane would move. Dividing (0,0,2,4) by its length 2 gives
// (0,0,1,2), and both describe z = -2.
TEST(PlaneValue, NormalizeScalesNormalAndDistance) {
    PlaneValue plane(0, 0, 2, 4);
    EXPECT_EQ(PlaneValue::Normalized(plane), PlaneValue(0, 0, 1, 2));
    PlaneValue aliased = plane;
    PlaneValue::NormalizeRef(aliased, aliased);
    EXPECT_EQ(aliased, PlaneValue(0, 0, 1, 2));
    plane.Normalize();
    EXPECT_EQ(plane, PlaneValue(0, 0, 1, 2));

    // A zero normal has no length to divide by and is not special-cased: the zero components turn
    // into NaN and D, being 1, into infinity.
    PlaneValue zero(0, 0, 0, 1);
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.Normal.X));
    EXPECT_TRUE(std::isinf(zero.D));
}

TEST(PlaneValue, TransformKeepsPointsOnThePlane) {
    const PlaneValue plane(0.6f, 0.8f, 0.0f, -2.0f);
    EXPECT_EQ(PlaneValue::Transform(plane, fw::Matrix4::Identity()), plane);

    // z = 0 moved up by 5 is z = 5.
    const PlaneValue moved = PlaneValue::Transform(PlaneValue(0, 0, 1, 0), fw::Matrix4::FromTranslation(0, 0, 5));
    EXPECT_EQ(moved, PlaneValue(0, 0, 1, -5));

    PlaneValue aliased(0, 0, 1, 0);
    PlaneValue::TransformRef(aliased, fw::Matrix4::FromTranslation(0, 0, 5), aliased);
    EXPECT_EQ(aliased, moved);

    // A point on the plane, transformed, stays on the transformed plane.
    const fw::Matrix4 m = fw::Matrix4::Multiply(fw::Matrix4::RotationY(0.3f), fw::Matrix4::FromTranslation(1, 2, 3));
    const Vec3f onPlane(0.0f, 2.5f, 4.0f);
    // Fatal because the next check means nothing unless the point starts on the plane: 0.8 * 2.5 -
    // 2 = 0.
    ASSERT_NEAR(plane.DotCoordinate(onPlane), 0.0f, 1e-6f);
    EXPECT_NEAR(PlaneValue::Transform(plane, m).DotCoordinate(Vec3f::Transform(onPlane, m)), 0.0f, 1e-5f);
}

// The quaternion is a quarter turn about Y, with sin and cos of 45 degrees both sqrt(0.5), so +Z
// turns to +X. Turning about the origin leaves the plane's distance from it alone, hence D stays
// exactly 7.
TEST(PlaneValue, TransformByQuaternionRotatesOnlyTheNormal) {
    const float half = std::sqrt(0.5f);
    const fw::QuaternionValue quarterTurnY(0.0f, half, 0.0f, half);
    const PlaneValue rotated = PlaneValue::TransformByQuaternion(PlaneValue(0, 0, 1, 7), quarterTurnY);
    EXPECT_NEAR(rotated.Normal.X, 1.0f, 1e-6f);
    EXPECT_NEAR(rotated.Normal.Y, 0.0f, 1e-6f);
    EXPECT_NEAR(rotated.Normal.Z, 0.0f, 1e-6f);
    EXPECT_EQ(rotated.D, 7.0f);

    PlaneValue aliased(0, 0, 1, 7);
    PlaneValue::TransformByQuaternionRef(aliased, quarterTurnY, aliased);
    EXPECT_EQ(aliased, rotated);
}

TEST(PlaneValue, ClassifiesPointsSpheresBoxesAndFrustums) {
    const PlaneValue floor(0, 0, 1, 0);
    EXPECT_EQ(floor.IntersectsPoint(Vec3f(0, 0, 1)), PlaneSide::Front);
    EXPECT_EQ(floor.IntersectsPoint(Vec3f(0, 0, -1)), PlaneSide::Back);
    EXPECT_EQ(floor.IntersectsPoint(Vec3f(4, -3, 0)), PlaneSide::Intersecting);
    // NaN is neither above nor below zero, so the point falls through to Intersecting.
    EXPECT_EQ(floor.IntersectsPoint(Vec3f(0, 0, Nan)), PlaneSide::Intersecting);

    // The floor is z = 0 with a unit normal, so a sphere's signed distance is its centre's z. With
    // radius 2, it is in front above 2, behind below -2, and crossing between them, both limits
    // included.
    struct SphereCase {
        float z;
        PlaneSide side;
    };
    for (const SphereCase& c : {SphereCase{2.0f, PlaneSide::Intersecting}, SphereCase{2.5f, PlaneSide::Front},
                                SphereCase{-2.0f, PlaneSide::Intersecting}, SphereCase{-2.5f, PlaneSide::Back},
                                SphereCase{0.0f, PlaneSide::Intersecting}}) {
        const fw::BoundSphere sphere(Vec3f(1, 1, c.z), 2.0f);  // touching counts as crossing
        EXPECT_EQ(floor.IntersectsSphere(sphere), c.side) << c.z;
        PlaneSide byRef{};
        floor.IntersectsSphereRef(sphere, byRef);
        EXPECT_EQ(byRef, c.side) << c.z;
    }

    // The box spans z from 1 to 2, wholly in front of z = 0 and wholly behind z = 3.
    const fw::AxisAlignedBox box(Vec3f(0, 0, 1), Vec3f(1, 1, 2));
    EXPECT_EQ(floor.IntersectsBox(box), PlaneSide::Front);
    PlaneSide byRef{};
    PlaneValue(0, 0, 1, -3).IntersectsBoxRef(box, byRef);
    EXPECT_EQ(byRef, PlaneSide::Back);

    // With an identity matrix the frustum is cut by z = 0.5 and lies entirely behind z = 2.
    const fw::ViewFrustum frustum(fw::Matrix4::Identity());
    EXPECT_EQ(PlaneValue(0, 0, 1, -0.5f).IntersectsFrustum(frustum), PlaneSide::Intersecting);
    EXPECT_EQ(PlaneValue(0, 0, 1, -2.0f).IntersectsFrustum(frustum), PlaneSide::Back);
}

TEST(PlaneValue, EqualityHashAndText) {
    // 0 and -0 compare equal, so their hashes must match too, or equal planes could land in
    // different hash buckets.
    EXPECT_EQ(PlaneValue(0, 0, 1, 0), PlaneValue(0, 0, 1, -0.0f));
    EXPECT_EQ(PlaneValue(0, 0, 1, 0).GetHashCode(), PlaneValue(0, 0, 1, -0.0f).GetHashCode());
    EXPECT_NE(PlaneValue(0, 0, 1, 0), PlaneValue(0, 0, 1, 1));
    EXPECT_NE(PlaneValue(0, 0, 1, 0), PlaneValue(0, 1, 0, 0));
    EXPECT_FALSE(PlaneValue(0, 0, 1, Nan).Equals(PlaneValue(0, 0, 1, Nan)));

    const PlaneValue plane(1, 2, 3, 4);
    EXPECT_EQ(plane.GetHashCode(), Vec3f(1, 2, 3).GetHashCode() ^ fw::HashFloat(4.0f));
    EXPECT_TRUE(plane.EqualsObject(std::any(PlaneValue(1, 2, 3, 4))));
    // The same four numbers in another type do not count as an equal plane.
    EXPECT_FALSE(plane.EqualsObject(std::any(Vec4f(1, 2, 3, 4))));

    EXPECT_EQ(plane.ToString(), "{Normal:" + Vec3f(1, 2, 3).ToString() + " D:4}");
    EXPECT_EQ(plane.DebugText(), Vec3f(1, 2, 3).DebugText() + " 4");
}

// ClassifyPoint returns the raw dot product plus D without dividing by the normal's length: 2 * 3
// + 7 = 13. NormalProjection drops the sign and does divide: |2 * -3| / 2 = 3.
TEST(PlaneMath, ClassifyPointAndNormalProjection) {
    const PlaneValue plane(0, 0, 2, 7);
    EXPECT_EQ(fw::PlaneMath::ClassifyPoint(Vec3f(0, 0, 0), plane), 7.0f);
    EXPECT_EQ(fw::PlaneMath::ClassifyPoint(Vec3f(1, 1, 3), plane), 13.0f);
    // D does not enter the projection: the distance from the parallel plane through the origin.
    EXPECT_EQ(fw::PlaneMath::NormalProjection(Vec3f(5, 5, -3), plane), 3.0f);
    // At the origin the dot product vanishes, which leaves 0 for the projection and D, sign
    // included, for the classification.
    for (const PlaneValue& any : {plane, PlaneValue(0.3f, -0.4f, 0.5f, -9.0f), PlaneValue(1, 0, 0, 0)}) {
        EXPECT_EQ(fw::PlaneMath::NormalProjection(Vec3f(0, 0, 0), any), 0.0f);
        EXPECT_EQ(fw::PlaneMath::ClassifyPoint(Vec3f(0, 0, 0), any), any.D);
    }
}

}  // namespace
