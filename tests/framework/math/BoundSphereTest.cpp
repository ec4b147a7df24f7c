/*
 * Pins down the bounding sphere's containment, plane, construction, merge, transform and equality
 * behaviour, mostly with cases that can be worked out by hand. Touching counts as intersecting
 * throughout, and by-reference forms are held to the answers of the value-returning ones. Results
 * that pass through rounded square roots get a small tolerance in places, while the rest are
 * compared exactly. A last test leaves the hand-made cases and checks the frustum answers of
 * spheres and boxes against sampled points drawn from a seeded generator.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/FloatHash.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ViewFrustum.h"

namespace {

using fw::AxisAlignedBox;
using fw::BoundSphere;
using fw::ContainmentKind;
using fw::PlaneSide;
using fw::Vec3f;

// A point exactly on the surface is Intersects, whereas the axis-aligned box calls its own
// boundary points contained. Against the squared radius 4, the point (3, 1, 1) has squared
// distance 4 and touches, (2, 2, 2) has 3 and is inside, and (3, 3, 1) has 8 and is outside.
TEST(BoundSphere, ContainsPointOnTheSurfaceIntersects) {
    const BoundSphere sphere(Vec3f(1, 1, 1), 2.0f);
    EXPECT_EQ(sphere.ContainsPoint(Vec3f(3, 1, 1)), ContainmentKind::Intersects);
    EXPECT_EQ(sphere.ContainsPoint(Vec3f(1, -1, 1)), ContainmentKind::Intersects);
    EXPECT_EQ(sphere.ContainsPoint(Vec3f(2, 2, 2)), ContainmentKind::Contains);
    EXPECT_EQ(sphere.ContainsPoint(Vec3f(3, 3, 1)), ContainmentKind::Disjoint);
    ContainmentKind byRef{};
    sphere.ContainsPointRef(Vec3f(1, 1, 1), byRef);
    EXPECT_EQ(byRef, ContainmentKind::Contains);
}

// Contains needs distance + inner radius <= outer radius, and Disjoint needs the distance to
// exceed the sum of the radii. For radii 3 and 1 at distance 2, 2 + 1 = 3 still fits. For two unit
// spheres, distance 2 equals the sum and touches, while 3 leaves a gap.
TEST(BoundSphere, ContainsSphereOnlyWhenTheOtherFits) {
    struct Case {
        BoundSphere outer;
        BoundSphere inner;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {BoundSphere(Vec3f(0, 0, 0), 2), BoundSphere(Vec3f(0, 0, 0), 1), ContainmentKind::Contains},
        // Same centre, but the smaller one cannot hold the larger one.
        {BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(0, 0, 0), 2), ContainmentKind::Intersects},
        {BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(0.5f, 0, 0), 3), ContainmentKind::Intersects},
        {BoundSphere(Vec3f(0, 0, 0), 3), BoundSphere(Vec3f(2, 0, 0), 1), ContainmentKind::Contains},  // touching inside
        {BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(0, 0, 0), 1), ContainmentKind::Contains},
        {BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(2, 0, 0), 1), ContainmentKind::Intersects},  // touching outside
        {BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(3, 0, 0), 1), ContainmentKind::Disjoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outer.ContainsSphere(c.inner), c.kind) << c.outer.ToString() << " / " << c.inner.ToString();
        ContainmentKind byRef{};
        c.outer.ContainsSphereRef(c.inner, byRef);
        EXPECT_EQ(byRef, c.kind);
        EXPECT_EQ(c.outer.IntersectsSphere(c.inner), c.kind != ContainmentKind::Disjoint);
    }
}

// Contains depends on the farthest corner and Disjoint on the nearest point. The corners of the
// box from -1 to 1 are about 1.73 from the centre, under the radius 2. The box starting at 1.5 is
// within 2 on each axis taken alone, but its nearest corner is about 2.6 away, so it is disjoint.
TEST(BoundSphere, ContainsBoxTable) {
    const BoundSphere sphere(Vec3f(0, 0, 0), 2.0f);
    struct Case {
        AxisAlignedBox box;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {AxisAlignedBox(Vec3f(-1, -1, -1), Vec3f(1, 1, 1)), ContainmentKind::Contains},
        {AxisAlignedBox(Vec3f(0, 0, 0), Vec3f(2, 0, 0)), ContainmentKind::Contains},  // corner on the surface
        {AxisAlignedBox(Vec3f(1, 1, 1), Vec3f(3, 3, 3)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(-5, -5, -5), Vec3f(5, 5, 5)), ContainmentKind::Intersects},
        {AxisAlignedBox(Vec3f(2, -1, -1), Vec3f(3, 1, 1)), ContainmentKind::Intersects},  // touching
        {AxisAlignedBox(Vec3f(1.5f, 1.5f, 1.5f), Vec3f(3, 3, 3)), ContainmentKind::Disjoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sphere.ContainsBox(c.box), c.kind) << c.box.ToString();
        EXPECT_EQ(sphere.IntersectsBox(c.box), c.kind != ContainmentKind::Disjoint) << c.box.ToString();
    }
}

// The frustum is convex, so holding all its corners means holding all of it; from (0, 0, 0.5) each
// corner has squared distance 1 + 1 + 0.25 = 2.25. A sphere wholly inside the frustum is only
// Intersects. The edge and corner rows come in pairs whose radii lie just below and just above the
// true distance, so an answer based on plane distances alone, which are 0.5 there, would fail the
// smaller one.
TEST(BoundSphere, ContainsFrustumAnswersDisjointWhenApart) {
    const fw::ViewFrustum frustum(fw::Matrix4::Identity());  // the box (-1, -1, 0)-(1, 1, 1)
    struct Case {
        BoundSphere sphere;
        ContainmentKind kind;
    };
    const Case cases[] = {
        {BoundSphere(Vec3f(0, 0, 0.5f), 10.0f), ContainmentKind::Contains},
        {BoundSphere(Vec3f(0, 0, 0.5f), 1.5f), ContainmentKind::Contains},  // corners at distance 1.5
        {BoundSphere(Vec3f(0, 0, 0.5f), 0.25f), ContainmentKind::Intersects},
        {BoundSphere(Vec3f(0, 0, 5), 1.0f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(20, -3, 0), 2.0f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(0, 0, 3), 2.0f), ContainmentKind::Intersects},  // touches the far face
        // Beyond an edge: within the radius of both side planes, but about 0.71 from the edge.
        {BoundSphere(Vec3f(1.5f, 1.5f, 0.5f), 0.6f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(1.5f, 1.5f, 0.5f), 0.75f), ContainmentKind::Intersects},
        // Beyond a corner: about 0.87 from it.
        {BoundSphere(Vec3f(1.5f, 1.5f, 1.5f), 0.8f), ContainmentKind::Disjoint},
        {BoundSphere(Vec3f(1.5f, 1.5f, 1.5f), 0.9f), ContainmentKind::Intersects},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sphere.ContainsFrustum(frustum), c.kind) << c.sphere.ToString();
        ContainmentKind byRef{};
        c.sphere.ContainsFrustumRef(frustum, byRef);
        EXPECT_EQ(byRef, c.kind);
    }
    // The frustum's own plane-by-plane test cannot tell the edge case apart.
    EXPECT_EQ(frustum.ContainsSphere(BoundSphere(Vec3f(1.5f, 1.5f, 0.5f), 0.6f)), ContainmentKind::Intersects);
}

TEST(BoundSphere, FromBoxAndFromFrustum) {
    // The centre is the midpoint of the box and the radius half its diagonal, here sqrt(1 + 1 +
    // 1).
    const BoundSphere sphere = BoundSphere::FromBox(AxisAlignedBox(Vec3f(0, 0, 0), Vec3f(2, 2, 2)));
    EXPECT_EQ(sphere.Center, Vec3f(1, 1, 1));
    EXPECT_EQ(sphere.Radius, std::sqrt(3.0f));
    BoundSphere byRef;
    BoundSphere::FromBoxRef(AxisAlignedBox(Vec3f(0, 0, 0), Vec3f(2, 2, 2)), byRef);
    EXPECT_EQ(byRef, sphere);

    const fw::ViewFrustum frustum(fw::Matrix4::PerspectiveFieldOfView(1.0f, 1.5f, 1.0f, 20.0f));
    const BoundSphere around = BoundSphere::FromFrustum(frustum);
    // Checking the corners is enough, because a sphere that holds them holds everything between
    // them. The factor allows one part in a million for rounding.
    for (const Vec3f& corner : frustum.GetCorners()) {
        EXPECT_LE(Vec3f::Distance(corner, around.Center), around.Radius * (1.0f + 1e-6f)) << corner.ToString();
    }
}

// The start sphere spans the widest pair of axis extremes, then grows for each point still outside
// it. Both inputs here have the pair at X -1 and 1, which gives centre 0 and radius 1.
TEST(BoundSphere, FromPointsGrowsForOutliers) {
    const BoundSphere pair = BoundSphere::FromPoints(std::vector<Vec3f>{Vec3f(-1, 0, 0), Vec3f(1, 0, 0)});
    EXPECT_EQ(pair, BoundSphere(Vec3f(0, 0, 0), 1.0f));

    const std::list<Vec3f> three = {Vec3f(-1, 0, 0), Vec3f(1, 0, 0), Vec3f(0, 0.9f, 0.9f)};
    const BoundSphere grown = BoundSphere::FromPoints(three);
    // The outlier is 0.9 · sqrt(2), about 1.2728, from the old centre, so the new radius is (1 +
    // 1.2728) / 2, about 1.1364. The new centre lies halfway between the outlier and the opposite
    // point of the old surface, whose Y and Z are -1 / sqrt(2); that midpoint is c, about 0.0964.
    const float c = (0.9f - 1.0f / std::sqrt(2.0f)) / 2.0f;
    EXPECT_EQ(grown.Center.X, 0.0f);
    EXPECT_NEAR(grown.Center.Y, c, 1e-6f);
    EXPECT_NEAR(grown.Center.Z, c, 1e-6f);
    EXPECT_NEAR(grown.Radius, 1.136396f, 1e-6f);
    // Growth stops as soon as the outlier lies on the surface.
    EXPECT_NEAR(Vec3f::Distance(Vec3f(0, 0.9f, 0.9f), grown.Center), grown.Radius, 1e-6f);

    // One point gives a sphere of radius zero, not an error; an empty collection and an absent one
    // both throw.
    EXPECT_EQ(BoundSphere::FromPoints(std::vector<Vec3f>{Vec3f(2, 3, 4)}), BoundSphere(Vec3f(2, 3, 4), 0.0f));
    EXPECT_THROW(BoundSphere::FromPoints(std::vector<Vec3f>()), fw::ArgumentError);
    EXPECT_THROW(BoundSphere::FromPoints(std::nullopt), fw::ArgumentNullError);
    const std::array<Vec3f, 2> array = {Vec3f(-1, 0, 0), Vec3f(1, 0, 0)};
    EXPECT_EQ(BoundSphere::FromPoints(fw::ArrayArg<const Vec3f>(array)), pair);
}

// When one sphere already holds the other, the larger comes back unchanged, whichever is passed
// first.
TEST(BoundSphere, MergeEnclosesBoth) {
    const BoundSphere large(Vec3f(0, 0, 0), 5.0f);
    const BoundSphere small(Vec3f(1, 1, 0), 1.0f);
    EXPECT_EQ(BoundSphere::Merge(large, small), large);
    EXPECT_EQ(BoundSphere::Merge(small, large), large);

    // Along X the two reach from -1 to 5, so the merged diameter is 6 and the centre 2.
    const BoundSphere merged = BoundSphere::Merge(BoundSphere(Vec3f(0, 0, 0), 1), BoundSphere(Vec3f(4, 0, 0), 1));
    EXPECT_EQ(merged, BoundSphere(Vec3f(2, 0, 0), 3.0f));

    // The output is also the first operand. The new centre and radius both depend on the old ones,
    // so neither may be overwritten before both are worked out.
    BoundSphere aliased(Vec3f(0, 0, 0), 1);
    BoundSphere::MergeRef(aliased, BoundSphere(Vec3f(4, 0, 0), 1), aliased);
    EXPECT_EQ(aliased, merged);

    // Overlapping, neither inside the other.
    const BoundSphere overlap = BoundSphere::Merge(BoundSphere(Vec3f(0, 0, 0), 2), BoundSphere(Vec3f(0, 3, 0), 2));
    // On Y the pair reaches from -2 to 5: diameter 7, centre 1.5.
    EXPECT_EQ(overlap, BoundSphere(Vec3f(0, 1.5f, 0), 3.5f));
}

// An uneven scale would turn the sphere into an ellipsoid, so the radius takes the largest stretch
// to keep it enclosed: 2 · 3 = 6. The centre is transformed as a point.
TEST(BoundSphere, TransformScalesByTheLongestRow) {
    const BoundSphere sphere(Vec3f(1, 1, 1), 2.0f);
    const fw::Matrix4 scale = fw::Matrix4::Scale(1, 2, 3);
    const BoundSphere scaled = sphere.Transform(scale);
    EXPECT_EQ(scaled.Radius, 6.0f);
    EXPECT_EQ(scaled.Center, Vec3f(1, 2, 3));

    // A translation leaves the radius alone. If the row holding (5, 0, -1) were measured too, its
    // length above 5 would swell the sphere.
    const BoundSphere moved = sphere.Transform(fw::Matrix4::FromTranslation(5, 0, -1));
    EXPECT_EQ(moved, BoundSphere(Vec3f(6, 1, 0), 2.0f));

    BoundSphere aliased = sphere;
    aliased.TransformRef(scale, aliased);
    EXPECT_EQ(aliased, scaled);
}

// With a unit normal, normal · centre + D is the signed distance of the centre, and it is compared
// with the radius 2. D -1 gives 2 and touches, -0.5 gives 2.5 and is Front, -5 gives -2 and
// touches again, and -5.5 gives -2.5 and is Back.
TEST(BoundSphere, IntersectsPlaneTouchingIsIntersecting) {
    const BoundSphere sphere(Vec3f(0, 0, 3), 2.0f);
    struct Case {
        fw::PlaneValue plane;
        PlaneSide side;
    };
    for (const Case& c : {Case{fw::PlaneValue(0, 0, 1, -1), PlaneSide::Intersecting},  // centre 2 in front
                          Case{fw::PlaneValue(0, 0, 1, -0.5f), PlaneSide::Front},
                          Case{fw::PlaneValue(0, 0, 1, -5), PlaneSide::Intersecting},
                          Case{fw::PlaneValue(0, 0, 1, -5.5f), PlaneSide::Back}}) {
        EXPECT_EQ(sphere.IntersectsPlane(c.plane), c.side) << c.plane.ToString();
        PlaneSide byRef{};
        sphere.IntersectsPlaneRef(c.plane, byRef);
        EXPECT_EQ(byRef, c.side);
    }
}

TEST(BoundSphere, EqualityHashAndText) {
    const BoundSphere sphere(Vec3f(1, 2, 3), 4.0f);
    EXPECT_EQ(sphere, BoundSphere(Vec3f(1, 2, 3), 4.0f));
    EXPECT_NE(sphere, BoundSphere(Vec3f(1, 2, 3), 5.0f));
    EXPECT_NE(sphere, BoundSphere(Vec3f(0, 2, 3), 4.0f));
    EXPECT_TRUE(sphere.EqualsObject(std::any(sphere)));
    // A bare float equal to the radius is still another type, so the answer is false.
    EXPECT_FALSE(sphere.EqualsObject(std::any(4.0f)));
    // The hash is the centre's plus the radius's, summed as unsigned so that an overflow wraps
    // instead of being undefined.
    const std::uint32_t sum =
        static_cast<std::uint32_t>(Vec3f(1, 2, 3).GetHashCode()) + static_cast<std::uint32_t>(fw::HashFloat(4.0f));
    EXPECT_EQ(sphere.GetHashCode(), static_cast<std::int32_t>(sum));
    EXPECT_EQ(sphere.ToString(), "{Center:" + sphere.Center.ToString() + " Radius:4}");

    Vec3f center;
    float radius = 0.0f;
    sphere.Deconstruct(center, radius);
    EXPECT_EQ(BoundSphere(center, radius), sphere);
}

}  // namespace

namespace {

// A small deterministic generator, so that the sampled cases are the same everywhere.
class Lcg {
public:
    // Returns a value from low up to high. The double lies below high, but the narrowing to float
    // can round it up to high itself.
    float Next(float low, float high) {
        // Unsigned arithmetic wraps modulo 2^64, and the generator relies on that wrap.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the upper 53 bits, which a double holds exactly, and dividing by 2^53
        // maps them into [0, 1). The dropped low bits are the least random ones in a generator of
        // this kind.
        const double unit = static_cast<double>(state_ >> 11) / 9007199254740992.0;
        return static_cast<float>(low + (high - low) * unit);
    }

private:
    // A fixed start state, so each new instance repeats the same sequence of draws.
    std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// A "Disjoint" answer must never be given for a volume that holds a point of the frustum.
TEST(BoundSphere, DisjointFrustumAnswersAgreeWithSampledPoints) {
    // The rotation turns the volume off the Z axis, so its side planes are not mirror images in X.
    const fw::ViewFrustum frustum(fw::Matrix4::Multiply(fw::Matrix4::RotationY(0.4f),
                                                        fw::Matrix4::PerspectiveFieldOfView(1.2f, 1.3f, 1.0f, 8.0f)));
    Lcg random;
    // Counted so that the test cannot pass merely because the draws gave one kind of answer.
    int disjointSeen = 0;
    int intersectsSeen = 0;
    for (int round = 0; round < 400; ++round) {
        const Vec3f centre(random.Next(-10, 10), random.Next(-10, 10), random.Next(-12, 4));
        const float radius = random.Next(0.1f, 3.0f);
        const BoundSphere sphere(centre, radius);
        // The tightest box around the sphere, so the grid below covers exactly this box and one
        // set of points serves both volumes.
        const AxisAlignedBox box(centre - Vec3f(radius), centre + Vec3f(radius));
        const ContainmentKind sphereKind = sphere.ContainsFrustum(frustum);
        const ContainmentKind boxKind = box.ContainsFrustum(frustum);
        disjointSeen += sphereKind == ContainmentKind::Disjoint ? 1 : 0;
        intersectsSeen += sphereKind == ContainmentKind::Intersects ? 1 : 0;

        // Seven positions per axis, from -radius through 0 at index 3 to +radius, make 343 points
        // a round.
        constexpr int Steps = 6;
        for (int i = 0; i <= Steps; ++i) {
            for (int j = 0; j <= Steps; ++j) {
                for (int k = 0; k <= Steps; ++k) {
                    const Vec3f offset(radius * (2.0f * i / Steps - 1.0f), radius * (2.0f * j / Steps - 1.0f),
                                       radius * (2.0f * k / Steps - 1.0f));
                    const Vec3f point = centre + offset;
                    // The check works one way only: a point inside the frustum disproves Disjoint,
                    // but finding none proves nothing, since the grid may step over a thin
                    // overlap.
                    if (frustum.ContainsPoint(point) != ContainmentKind::Contains) {
                        continue;
                    }
                    EXPECT_NE(boxKind, ContainmentKind::Disjoint) << box.ToString() << " holds " << point.ToString();
                    // Grid points near the box's corners lie outside the sphere, so the sphere is
                    // judged only by points strictly inside it.
                    if (sphere.ContainsPoint(point) == ContainmentKind::Contains) {
                        EXPECT_NE(sphereKind, ContainmentKind::Disjoint)
                            << sphere.ToString() << " holds " << point.ToString();
                    }
                }
            }
        }
    }
    // The sample covers both answers, not just one of them.
    EXPECT_GT(disjointSeen, 50);
    EXPECT_GT(intersectsSeen, 20);
}

}  // namespace
