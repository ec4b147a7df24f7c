/*
 * Pins down how the axis-aligned box answers containment and intersection queries, how it is built
 * from points, spheres and other boxes, and how it compares, hashes and prints. The query tests
 * walk small tables of cases chosen at the boundaries, where touching and overlapping must be told
 * apart. Where a by-reference twin is called, it is held to the same answer as the value-returning
 * form. Float results are compared exactly, without a tolerance, so a reordering of the arithmetic
 * can show up here. The tests share only constants and may run in any order.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <optional>
#include <span>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/FloatHash.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/ViewFrustum.h"

namespace {

using fw::AxisAlignedBox;
using fw::BoundSphere;
using fw::ContainmentKind;
using fw::PlaneSide;
using fw::Vec3f;

// The largest finite float, used with both signs for the bounds expected of a point range that
// visits nothing.
constexpr float F = std::numeric_limits<float>::max();
// Compares unequal to everything, itself included, so a result that holds it needs isnan and not
// EXPECT_EQ.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

const AxisAlignedBox Unit(Vec3f(0, 0, 0), Vec3f(1, 1, 1));

// The answer is directional: it tells how much of the argument lies in Unit. The box from -1 to 2
// encloses Unit, yet the answer is Intersects, because the argument does not fit inside. Bounds
// are inclusive, so Unit contains itself. A gap on one axis is enough for Disjoint: the box
// starting at X 1.5 still overlaps Unit on Y and Z.
TEST(AxisAlignedBox, ContainsBoxTable) {
    struct Case {
        AxisAlignedBox other;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {Unit, ContainmentKind::Contains},
        {AxisAlignedBox(Vec3f(0.25f, 0.25f, 0.25f), Vec3f(0.75f, 0.75f, 0.75f)), ContainmentKind::Contains},
        {AxisAlignedBox(Vec3f(1, 0, 0), Vec3f(2, 1, 1)), ContainmentKind::Intersects},  // shares a face
        {AxisAlignedBox(Vec3f(1, 1, 1), Vec3f(2, 2, 2)), ContainmentKind::Intersects},  // shares a corner
        {AxisAlignedBox(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(2, 2, 2)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(-1, -1, -1), Vec3f(2, 2, 2)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(1.5f, 0, 0), Vec3f(2, 1, 1)), ContainmentKind::Disjoint},
        {AxisAlignedBox(Vec3f(0, 0, -3), Vec3f(1, 1, -2)), ContainmentKind::Disjoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unit.ContainsBox(c.other), c.kind) << c.other.ToString();
        // Starts at the enumeration's zero value, so rows with a non-zero kind would catch a call
        // that leaves it unwritten.
        ContainmentKind byRef{};
        Unit.ContainsBoxRef(c.other, byRef);
        EXPECT_EQ(byRef, c.kind);
        // The yes/no query folds Contains and Intersects together; only Disjoint means false.
        EXPECT_EQ(Unit.IntersectsBox(c.other), c.kind != ContainmentKind::Disjoint) << c.other.ToString();
    }
}

// A point has no extent, so one on the boundary counts as contained and no row expects Intersects.
// Leaving the range on one axis is enough for Disjoint, as 1.0001 does on X. The NaN row matters
// because every ordered comparison with NaN is false: a test that rejects a point for being below
// Min or above Max would let it through, while one that demands Min <= p <= Max turns it away.
TEST(AxisAlignedBox, ContainsPointIncludesFacesAndCorners) {
    struct Case {
        Vec3f point;
        ContainmentKind kind;
    };
    for (const Case& c : {Case{Vec3f(0.5f, 0.5f, 0.5f), ContainmentKind::Contains},
                          Case{Vec3f(1, 0.5f, 0.5f), ContainmentKind::Contains},
                          Case{Vec3f(1, 1, 1), ContainmentKind::Contains}, Case{Vec3f(0, 0, 0), ContainmentKind::Contains},
                          Case{Vec3f(1.0001f, 0.5f, 0.5f), ContainmentKind::Disjoint},
                          Case{Vec3f(0.5f, -0.1f, 0.5f), ContainmentKind::Disjoint},
                          Case{Vec3f(0.5f, 0.5f, Nan), ContainmentKind::Disjoint}}) {
        EXPECT_EQ(Unit.ContainsPoint(c.point), c.kind) << c.point.ToString();
    }
}

// Contains needs the centre to be at least a radius away from each face, with equality allowed.
// Otherwise the distance from the centre to the nearest point of the box decides: for the sphere
// at (2, 0, 0) that point is (1, 0, 0), and 1 is not more than the radius 1, so it intersects. For
// the one at (0, 0, 9) the distance is 8, so it is disjoint.
TEST(AxisAlignedBox, ContainsSphereTable) {
    const AxisAlignedBox box(Vec3f(-1, -1, -1), Vec3f(1, 1, 1));
    struct Case {
        BoundSphere sphere;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {BoundSphere(Vec3f(0, 0, 0), 1.0f), ContainmentKind::Contains},  // touches all six faces
        {BoundSphere(Vec3f(0, 0, 0), 0.5f), ContainmentKind::Contains},
        {BoundSphere(Vec3f(1, 0, 0), 1.0f), ContainmentKind::Intersects},  // centred on a face
        {BoundSphere(Vec3f(0, 0, 0), 5.0f), ContainmentKind::Intersects},  // the box inside the sphere
        {BoundSphere(Vec3f(2, 0, 0), 1.0f), ContainmentKind::Intersects},  // touching from outside
        // Each axis offset (0.8) lies within the radius, the squared distance (1.92) does not.
        {BoundSphere(Vec3f(1.8f, 1.8f, 1.8f), 1.0f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(-5, 0, 0), 1.0f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(0, 0, 9), 1.0f), ContainmentKind::Disjoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.ContainsSphere(c.sphere), c.kind) << c.sphere.ToString();
        ContainmentKind byRef{};
        box.ContainsSphereRef(c.sphere, byRef);
        EXPECT_EQ(byRef, c.kind);
        EXPECT_EQ(box.IntersectsSphere(c.sphere), c.kind != ContainmentKind::Disjoint) << c.sphere.ToString();
    }
}

// The side follows from normal · corner + D, taken at the corners where it is smallest and
// largest. Front needs the smallest above zero, Back needs the largest below zero, and a zero at
// either end is Intersecting. With normal (0, 1, 0) and D 0.5 the values run from 0.5 to 1.5, so
// Front; with D -1 they run from -1 to 0, so the plane touches. With (1, 1, 1) and D -3.5 even Max
// gives 3 - 3.5 = -0.5, so Back.
TEST(AxisAlignedBox, IntersectsPlaneByNearAndFarCorners) {
    struct Case {
        fw::PlaneValue plane;
        PlaneSide side;
    };
    for (const Case& c : {Case{fw::PlaneValue(0, 1, 0, -1), PlaneSide::Intersecting},
                          Case{fw::PlaneValue(0, 1, 0, 0), PlaneSide::Intersecting},
                          Case{fw::PlaneValue(0, 1, 0, 0.5f), PlaneSide::Front},
                          Case{fw::PlaneValue(0, 1, 0, -2), PlaneSide::Back},
                          Case{fw::PlaneValue(0, -1, 0, 2), PlaneSide::Front},  // negative normal: near corner is Max
                          Case{fw::PlaneValue(1, 1, 1, -1.5f), PlaneSide::Intersecting},
                          Case{fw::PlaneValue(1, 1, 1, -3.5f), PlaneSide::Back}}) {
        EXPECT_EQ(Unit.IntersectsPlane(c.plane), c.side) << c.plane.ToString();
        PlaneSide byRef{};
        Unit.IntersectsPlaneRef(c.plane, byRef);
        EXPECT_EQ(byRef, c.side);
    }
}

// The range runs from start up to but not including end, and an end of -1 stands for the array's
// length. So 1 to -1 covers the second and third points, while 0 to 1 reads the first alone and
// gives a box of zero size.
TEST(AxisAlignedBox, FromPointArrayVisitsTheRange) {
    const std::array<Vec3f, 3> points = {Vec3f(-5, 9, 0), Vec3f(1, 2, 3), Vec3f(-1, 4, -2)};
    const std::span<const Vec3f> span(points);

    EXPECT_EQ(AxisAlignedBox::FromPointArray(span), AxisAlignedBox(Vec3f(-5, 2, -2), Vec3f(1, 9, 3)));
    EXPECT_EQ(AxisAlignedBox::FromPointArray(span, 1, -1), AxisAlignedBox(Vec3f(-1, 2, -2), Vec3f(1, 4, 3)));
    EXPECT_EQ(AxisAlignedBox::FromPointArray(span, 0, 1), AxisAlignedBox(Vec3f(-5, 9, 0), Vec3f(-5, 9, 0)));
    // Min starts above Max so that the first point visited replaces both. A range that visits
    // nothing hands these inverted bounds back instead of throwing, and a caller has to be ready
    // for them.
    const AxisAlignedBox seeds(Vec3f(F, F, F), Vec3f(-F, -F, -F));
    EXPECT_EQ(AxisAlignedBox::FromPointArray(span, 2, 2), seeds);
    EXPECT_EQ(AxisAlignedBox::FromPointArray(span, 7, 3), seeds);  // nothing visited, nothing read

    // Leaving out the end gives the same box as passing -1 did above.
    const std::vector<Vec3f> list(points.begin(), points.end());
    EXPECT_EQ(AxisAlignedBox::FromPointList(list, 1), AxisAlignedBox(Vec3f(-1, 2, -2), Vec3f(1, 4, 3)));
}

// Two kinds of failure are kept apart: an absent or empty collection is an ArgumentError, while a
// range that would read outside the three points is an IndexOutOfRangeError.
TEST(AxisAlignedBox, FromPointArrayRejectsBadArraysAndRanges) {
    const std::array<Vec3f, 3> points = {Vec3f(0, 0, 0), Vec3f(1, 1, 1), Vec3f(2, 2, 2)};
    const std::span<const Vec3f> span(points);
    EXPECT_THROW(AxisAlignedBox::FromPointArray(std::nullopt), fw::ArgumentError);
    EXPECT_THROW(AxisAlignedBox::FromPointArray(std::span<const Vec3f>()), fw::ArgumentError);
    EXPECT_THROW(AxisAlignedBox::FromPointList(std::vector<Vec3f>()), fw::ArgumentError);
    struct Range {
        std::int32_t start;
        std::int32_t end;
    };
    // Each range would touch at least one bad index. 2 to 5 begins on a valid point and runs past
    // the last one, and -3 to -1 has its end resolved to 3 but still starts below zero. The
    // smallest int32 as a start guards against computing end - start in 32 bits, which would
    // overflow.
    for (const Range& r : {Range{-1, 2}, Range{0, 4}, Range{2, 5}, Range{-3, -1}, Range{std::numeric_limits<std::int32_t>::min(), 1}}) {
        EXPECT_THROW(AxisAlignedBox::FromPointArray(span, r.start, r.end), fw::IndexOutOfRangeError)
            << r.start << ".." << r.end;
        EXPECT_THROW(AxisAlignedBox::FromPointList(std::vector<Vec3f>(points.begin(), points.end()), r.start, r.end),
                     fw::IndexOutOfRangeError);
    }
}

// A single point gives a box whose Min and Max coincide. Unlike the array form, an absent
// collection and an empty one raise differently named errors here.
TEST(AxisAlignedBox, FromPointsAndFromSphere) {
    EXPECT_EQ(AxisAlignedBox::FromPoints(std::vector<Vec3f>{Vec3f(1, 2, 3)}),
              AxisAlignedBox(Vec3f(1, 2, 3), Vec3f(1, 2, 3)));
    // A std::list has no contiguous storage, so this input can only be walked, not indexed as a
    // block.
    const std::list<Vec3f> list = {Vec3f(1, -2, 3), Vec3f(-4, 5, 0)};
    EXPECT_EQ(AxisAlignedBox::FromPoints(list), AxisAlignedBox(Vec3f(-4, -2, 0), Vec3f(1, 5, 3)));
    EXPECT_THROW(AxisAlignedBox::FromPoints(std::vector<Vec3f>()), fw::ArgumentError);
    EXPECT_THROW(AxisAlignedBox::FromPoints(std::nullopt), fw::ArgumentNullError);
    const std::array<Vec3f, 2> array = {Vec3f(1, 1, 1), Vec3f(0, 2, 0)};
    EXPECT_EQ(AxisAlignedBox::FromPoints(fw::ArrayArg<const Vec3f>(array)),
              AxisAlignedBox(Vec3f(0, 1, 0), Vec3f(1, 2, 1)));

    // Each bound is the centre moved by the radius on every axis: 1 - 0.5 = 0.5 and 1 + 0.5 = 1.5
    // on X.
    const BoundSphere sphere(Vec3f(1, 2, 3), 0.5f);
    EXPECT_EQ(AxisAlignedBox::FromSphere(sphere), AxisAlignedBox(Vec3f(0.5f, 1.5f, 2.5f), Vec3f(1.5f, 2.5f, 3.5f)));
    AxisAlignedBox byRef;
    AxisAlignedBox::FromSphereRef(sphere, byRef);
    EXPECT_EQ(byRef, AxisAlignedBox::FromSphere(sphere));
}

TEST(AxisAlignedBox, MergeKeepsNaN) {
    const AxisAlignedBox a(Vec3f(0, 5, -1), Vec3f(1, 6, 0));
    const AxisAlignedBox b(Vec3f(-2, 7, -3), Vec3f(0, 8, 4));
    EXPECT_EQ(AxisAlignedBox::Merge(a, b), AxisAlignedBox(Vec3f(-2, 5, -3), Vec3f(1, 8, 4)));
    // The output is also the first operand, so the result must not depend on the two being
    // separate objects.
    AxisAlignedBox aliased = a;
    AxisAlignedBox::MergeRef(aliased, b, aliased);
    EXPECT_EQ(aliased, AxisAlignedBox::Merge(a, b));

    // A minimum written as a < b ? a : b loses NaN in one argument order and keeps it in the
    // other: with a NaN and b 0 it yields 0, with the two swapped it yields NaN. Merging both ways
    // round therefore catches such a shortcut. Min.Y shows that NaN stays in its own component.
    const AxisAlignedBox withNan(Vec3f(Nan, 0, 0), Vec3f(1, 1, Nan));
    for (const AxisAlignedBox& merged : {AxisAlignedBox::Merge(withNan, Unit), AxisAlignedBox::Merge(Unit, withNan)}) {
        EXPECT_TRUE(std::isnan(merged.Min.X));
        EXPECT_TRUE(std::isnan(merged.Max.Z));
        EXPECT_EQ(merged.Min.Y, 0.0f);
    }
}

// The four corners at Max.Z come first, then the four at Min.Z, each group going round its face
// from low X and high Y. Corners i and i + 4 thus differ in Z alone. The unequal sizes 1, 2 and 3
// make a swapped axis visible.
TEST(AxisAlignedBox, CornersInTheirOrder) {
    const AxisAlignedBox box(Vec3f(0, 0, 0), Vec3f(1, 2, 3));
    const std::array<Vec3f, 8> expected = {Vec3f(0, 2, 3), Vec3f(1, 2, 3), Vec3f(1, 0, 3), Vec3f(0, 0, 3),
                                           Vec3f(0, 2, 0), Vec3f(1, 2, 0), Vec3f(1, 0, 0), Vec3f(0, 0, 0)};
    EXPECT_EQ(box.GetCorners(), expected);

    // A buffer longer than eight is accepted, and the slot past the corners must keep its old
    // value.
    std::array<Vec3f, 9> into;
    into.fill(Vec3f(7, 7, 7));
    box.GetCornersInto(std::span<Vec3f>(into));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), into.begin()));
    EXPECT_EQ(into[8], Vec3f(7, 7, 7));

    // The length is checked before anything is written, so the first slot still holds its filler
    // after the throw.
    std::array<Vec3f, 7> tooShort;
    tooShort.fill(Vec3f(7, 7, 7));
    EXPECT_THROW(box.GetCornersInto(std::nullopt), fw::ArgumentNullError);
    EXPECT_THROW(box.GetCornersInto(std::span<Vec3f>(tooShort)), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(tooShort[0], Vec3f(7, 7, 7));
}

// Contains means that the whole frustum lies in the box, shared faces included. A small box lying
// wholly inside the frustum is only Intersects, as the direction of the question matters.
TEST(AxisAlignedBox, ContainsFrustumAnswersDisjointWhenApart) {
    // The identity frustum is the box (-1, -1, 0)-(1, 1, 1).
    const fw::ViewFrustum frustum(fw::Matrix4::Identity());
    struct Case {
        AxisAlignedBox box;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {AxisAlignedBox(Vec3f(-1, -1, 0), Vec3f(1, 1, 1)), ContainmentKind::Contains},
        {AxisAlignedBox(Vec3f(-2, -2, -2), Vec3f(2, 2, 2)), ContainmentKind::Contains},
        {AxisAlignedBox(Vec3f(0, 0, 0.5f), Vec3f(5, 5, 5)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(-0.1f, -0.1f, 0.4f), Vec3f(0.1f, 0.1f, 0.6f)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(1, -1, 0), Vec3f(2, 1, 1)), ContainmentKind::Intersects},  // touching
        {AxisAlignedBox(Vec3f(10, 10, 10), Vec3f(11, 11, 11)), ContainmentKind::Disjoint},
        {AxisAlignedBox(Vec3f(-1, -1, -3), Vec3f(1, 1, -0.5f)), ContainmentKind::Disjoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box.ContainsFrustum(frustum), c.kind) << c.box.ToString();
    }

    // Perspective, looking down -Z: the far right edge runs from (10, -10, -10) to (10, 10, -10). This
    // box straddles both the right and the far plane beyond that edge without touching the volume:
    // the plane-by-plane test of the frustum cannot tell, the box's own test can.
    const fw::ViewFrustum perspective(fw::Matrix4::PerspectiveFieldOfView(1.5707964f, 1.0f, 1.0f, 10.0f));
    // With a quarter-turn field of view and aspect 1 the right plane is x = -z. The box's corner
    // at x 10.5, z -11 is on its inner side, and z -9.5 is in front of the far plane at -10, so
    // neither plane alone rules the box out. Meeting both at once needs x of at most 10, and the
    // box starts at 10.5.
    const AxisAlignedBox beyondEdge(Vec3f(10.5f, -1, -11), Vec3f(12, 1, -9.5f));
    EXPECT_EQ(perspective.ContainsBox(beyondEdge), ContainmentKind::Intersects);
    EXPECT_EQ(beyondEdge.ContainsFrustum(perspective), ContainmentKind::Disjoint);
    // Lowering the near X to 9.5 lets in points such as (9.5, 0, -9.8), which satisfy both planes.
    const AxisAlignedBox acrossEdge(Vec3f(9.5f, -1, -11), Vec3f(12, 1, -9.5f));
    EXPECT_EQ(acrossEdge.ContainsFrustum(perspective), ContainmentKind::Intersects);

    EXPECT_TRUE(AxisAlignedBox(Vec3f(0, 0, 0), Vec3f(5, 5, 5)).IntersectsFrustum(frustum));
    EXPECT_FALSE(AxisAlignedBox(Vec3f(3, 0, 0), Vec3f(5, 5, 5)).IntersectsFrustum(frustum));
}

// The first ray starts at X -5 and enters Unit at X 0, hence 5. The second starts beyond the box
// and points away from it; a box behind the origin gives no value rather than a negative distance.
TEST(AxisAlignedBox, RayDistanceComesFromTheRay) {
    const fw::ProbeRay ray(Vec3f(-5, 0.5f, 0.5f), Vec3f(1, 0, 0));
    EXPECT_EQ(Unit.IntersectsRay(ray), std::optional<float>(5.0f));
    std::optional<float> byRef;
    Unit.IntersectsRayRef(fw::ProbeRay(Vec3f(5, 0.5f, 0.5f), Vec3f(1, 0, 0)), byRef);
    EXPECT_EQ(byRef, std::nullopt);
}

TEST(AxisAlignedBox, EqualityHashAndText) {
    const AxisAlignedBox box(Vec3f(1, 2, 3), Vec3f(4, 5, 6));
    EXPECT_EQ(box, AxisAlignedBox(Vec3f(1, 2, 3), Vec3f(4, 5, 6)));
    EXPECT_NE(box, AxisAlignedBox(Vec3f(1, 2, 3), Vec3f(4, 5, 7)));
    EXPECT_NE(box, AxisAlignedBox(Vec3f(0, 2, 3), Vec3f(4, 5, 6)));
    // Negative and positive zero have different bits but compare equal as floats, so equality must
    // go by value.
    EXPECT_EQ(AxisAlignedBox(Vec3f(0, 0, 0), Vec3f(1, 1, 1)), AxisAlignedBox(Vec3f(-0.0f, 0, 0), Vec3f(1, 1, 1)));
    EXPECT_TRUE(box.EqualsObject(std::any(box)));
    // An object of another type is simply unequal; it must not raise an error.
    EXPECT_FALSE(box.EqualsObject(std::any(box.Min)));

    // Added as unsigned because the sum may exceed 32 bits: unsigned addition wraps, whereas
    // signed overflow is undefined.
    const std::uint32_t sum = static_cast<std::uint32_t>(box.Min.GetHashCode()) +
                              static_cast<std::uint32_t>(box.Max.GetHashCode());
    EXPECT_EQ(box.GetHashCode(), static_cast<std::int32_t>(sum));

    EXPECT_EQ(box.ToString(), "{Min:" + box.Min.ToString() + " Max:" + box.Max.ToString() + "}");
    EXPECT_NE(box.DebugText().find(box.Max.DebugText()), std::string::npos);

    Vec3f min;
    Vec3f max;
    box.Deconstruct(min, max);
    EXPECT_EQ(AxisAlignedBox(min, max), box);
}

}  // namespace
