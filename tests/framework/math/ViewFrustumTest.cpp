/*
 * Checks how a ViewFrustum derives its six planes and eight corners from a matrix, and how it
 * classifies points, boxes, spheres, planes, rays and other frustums against them. Many cases use
 * the identity matrix, whose volume is x and y in [-1, 1] and z in [0, 1], so the expected numbers
 * can be worked out by hand. Plane normals point out of the volume: a point is inside when its dot
 * product with the normal, plus D, is positive for none of the planes. Box, plane and ray queries
 * run in both value and by-reference form, and the two must agree.
 */
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

#include "framework/base/Errors.h"
#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"
#include "framework/math/ViewFrustum.h"

namespace {

using fw::AxisAlignedBox;
using fw::BoundSphere;
using fw::ContainmentKind;
using fw::Matrix4;
using fw::PlaneSide;
using fw::PlaneValue;
using fw::ProbeRay;
using fw::Vec3f;
using fw::ViewFrustum;

// Maps x, y in [-0.5, 0.5] and z in [0.25, 0.75] onto the clip volume: a frustum strictly inside
// the identity frustum.
Matrix4 Shrunk() {
    // Translation sits in the fourth row, so z maps to 2z - 0.5: 0.25 gives 0 and 0.75 gives 1.
    // For x and y only the scale applies, and 0.5 gives 1.
    Matrix4 m = Matrix4::ScaleUniform(2.0f);
    m.M43 = -0.5f;
    return m;
}

// Compares exactly, without a tolerance, so it suits only matrices whose planes come out as exact
// floats. Zero and negative zero compare equal here, so the sign of a zero component is not
// checked.
void ExpectPlane(const PlaneValue& plane, Vec3f normal, float d) {
    EXPECT_EQ(plane.Normal, normal) << plane.ToString();
    EXPECT_EQ(plane.D, d) << plane.ToString();
}

// Pins the outward direction of the normals. For the right plane the value at x is x - 1, which is
// -1 at the centre and 0 on the plane itself.
TEST(ViewFrustum, IdentityPlanesAndCorners) {
    const ViewFrustum frustum(Matrix4::Identity());
    ExpectPlane(frustum.Near(), Vec3f(0, 0, -1), -0.0f);
    ExpectPlane(frustum.Far(), Vec3f(0, 0, 1), -1.0f);
    ExpectPlane(frustum.Left(), Vec3f(-1, 0, 0), -1.0f);
    ExpectPlane(frustum.Right(), Vec3f(1, 0, 0), -1.0f);
    ExpectPlane(frustum.Top(), Vec3f(0, 1, 0), -1.0f);
    ExpectPlane(frustum.Bottom(), Vec3f(0, -1, 0), -1.0f);

    // The corner order is part of the contract: the near face from top left through top right,
    // bottom right and bottom left, then the far face in the same order.
    const std::array<Vec3f, 8> corners = {Vec3f(-1, 1, 0), Vec3f(1, 1, 0), Vec3f(1, -1, 0), Vec3f(-1, -1, 0),
                                          Vec3f(-1, 1, 1), Vec3f(1, 1, 1), Vec3f(1, -1, 1), Vec3f(-1, -1, 1)};
    EXPECT_EQ(frustum.GetCorners(), corners);
    EXPECT_EQ(frustum.Matrix(), Matrix4::Identity());
}

TEST(ViewFrustum, PerspectivePlanesHaveUnitNormalsAndCornersMeetThem) {
    // A 90 degree field of view with aspect 1 makes the half-width equal to the distance, so the
    // near face reaches 1 at z = -1 and the far face 10 at z = -10. The view looks down negative
    // z.
    const ViewFrustum frustum(Matrix4::PerspectiveFieldOfView(1.5707964f, 1.0f, 1.0f, 10.0f));
    const std::array<Vec3f, 8> expected = {Vec3f(-1, 1, -1),   Vec3f(1, 1, -1),   Vec3f(1, -1, -1),
                                           Vec3f(-1, -1, -1),  Vec3f(-10, 10, -10), Vec3f(10, 10, -10),
                                           Vec3f(10, -10, -10), Vec3f(-10, -10, -10)};
    const std::array<Vec3f, 8> corners = frustum.GetCorners();
    // The angle is a rounded half pi, so the corners are compared with a tolerance instead of
    // exactly.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].X, expected[i].X, 1e-4f) << i;
        EXPECT_NEAR(corners[i].Y, expected[i].Y, 1e-4f) << i;
        EXPECT_NEAR(corners[i].Z, expected[i].Z, 1e-4f) << i;
    }
    for (const PlaneValue& plane : {frustum.Near(), frustum.Far(), frustum.Left(), frustum.Right(), frustum.Top(),
                                    frustum.Bottom()}) {
        // Slanted planes need normalizing; without unit normals, plane values would not be
        // distances and a comparison with a sphere's radius would be wrong.
        EXPECT_NEAR(plane.Normal.Length(), 1.0f, 1e-6f);
    }
    EXPECT_EQ(frustum.ContainsPoint(Vec3f(0, 0, -5)), ContainmentKind::Contains);
    EXPECT_EQ(frustum.ContainsPoint(Vec3f(0, 0, 5)), ContainmentKind::Disjoint);
}

// Replacing the matrix must also replace what was derived from it, otherwise queries would still
// answer for the old volume.
TEST(ViewFrustum, SetMatrixRefillsPlanesAndCorners) {
    ViewFrustum frustum(Matrix4::Identity());
    frustum.SetMatrix(Shrunk());
    EXPECT_EQ(frustum.Matrix(), Shrunk());
    // The clip condition 2x <= 1 gives x - 0.5 once scaled to a unit normal, hence D = -0.5 and
    // not -1.
    ExpectPlane(frustum.Right(), Vec3f(1, 0, 0), -0.5f);
    // Index 0 is near top left and index 6 is far bottom right, so the two together cover both
    // ends of all three axes.
    EXPECT_EQ(frustum.GetCorners()[0], Vec3f(-0.5f, 0.5f, 0.25f));
    EXPECT_EQ(frustum.GetCorners()[6], Vec3f(0.5f, -0.5f, 0.75f));
}

// For points the boundary belongs to the volume, while a sphere that touches a plane from inside
// only intersects.
TEST(ViewFrustum, ContainsPointBoxAndSphere) {
    const ViewFrustum frustum(Matrix4::Identity());
    EXPECT_EQ(frustum.ContainsPoint(Vec3f(0, 0, 0.5f)), ContainmentKind::Contains);
    EXPECT_EQ(frustum.ContainsPoint(Vec3f(1, 1, 1)), ContainmentKind::Contains);  // a corner
    EXPECT_EQ(frustum.ContainsPoint(Vec3f(0, 0, -0.1f)), ContainmentKind::Disjoint);

    struct BoxCase {
        AxisAlignedBox box;
        ContainmentKind kind;
    };
    // One box lies strictly inside, one has its minimum corner inside and its maximum outside, and
    // one is beyond the right, top and far planes.
    for (const BoxCase& c : {BoxCase{AxisAlignedBox(Vec3f(-0.5f, -0.5f, 0.2f), Vec3f(0.5f, 0.5f, 0.8f)),
                                     ContainmentKind::Contains},
                             BoxCase{AxisAlignedBox(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(2, 2, 2)), ContainmentKind::Intersects},
                             BoxCase{AxisAlignedBox(Vec3f(2, 2, 2), Vec3f(3, 3, 3)), ContainmentKind::Disjoint}}) {
        EXPECT_EQ(frustum.ContainsBox(c.box), c.kind) << c.box.ToString();
        ContainmentKind byRef{};
        frustum.ContainsBoxRef(c.box, byRef);
        EXPECT_EQ(byRef, c.kind);
        EXPECT_EQ(frustum.IntersectsBox(c.box), c.kind != ContainmentKind::Disjoint);
    }

    struct SphereCase {
        BoundSphere sphere;
        ContainmentKind kind;
    };
    // The second sphere spans z from 0 to 1 and touches both the near and far planes, so it is no
    // longer contained. The last two sit outside the right plane at x = 1: at distance 0.5 the
    // radius just reaches it, at 0.6 it falls short.
    for (const SphereCase& c : {SphereCase{BoundSphere(Vec3f(0, 0, 0.5f), 0.25f), ContainmentKind::Contains},
                                SphereCase{BoundSphere(Vec3f(0, 0, 0.5f), 0.5f), ContainmentKind::Intersects},
                                SphereCase{BoundSphere(Vec3f(1.5f, 0, 0.5f), 0.5f), ContainmentKind::Intersects},
                                SphereCase{BoundSphere(Vec3f(1.6f, 0, 0.5f), 0.5f), ContainmentKind::Disjoint}}) {
        EXPECT_EQ(frustum.ContainsSphere(c.sphere), c.kind) << c.sphere.ToString();
        EXPECT_EQ(frustum.IntersectsSphere(c.sphere), c.kind != ContainmentKind::Disjoint);
    }
}

TEST(ViewFrustum, ContainsFrustum) {
    const ViewFrustum frustum(Matrix4::Identity());
    const ViewFrustum same(Matrix4::Identity());
    // Coinciding planes still count as containment, in line with the corner case for points.
    EXPECT_EQ(frustum.ContainsFrustum(same), ContainmentKind::Contains);
    EXPECT_EQ(frustum.ContainsFrustum(ViewFrustum(Shrunk())), ContainmentKind::Contains);
    // Containment is not symmetric: the larger frustum encloses the smaller one but is not
    // contained in it, so the swapped call reports an intersection.
    EXPECT_EQ(ViewFrustum(Shrunk()).ContainsFrustum(frustum), ContainmentKind::Intersects);

    Matrix4 farAway = Matrix4::Identity();
    farAway.M43 = -10.0f;  // z in [10, 11]
    EXPECT_EQ(frustum.ContainsFrustum(ViewFrustum(farAway)), ContainmentKind::Disjoint);
    EXPECT_FALSE(frustum.IntersectsFrustum(ViewFrustum(farAway)));
    EXPECT_TRUE(frustum.IntersectsFrustum(ViewFrustum(Shrunk())));
}

// Front and Back require the corners to be strictly on one side. With corners at z = 0 and z = 1,
// the plane z - 2 gives -2 and -1, so Back; z + 1 gives 1 and 2, so Front. A corner with value 0
// makes the result Intersecting, whichever side the others are on, as the first plane at D = 0 and
// the plane x = 1 show.
TEST(ViewFrustum, IntersectsPlaneNeedsAllCornersOnOneSide) {
    const ViewFrustum frustum(Matrix4::Identity());
    struct Case {
        PlaneValue plane;
        PlaneSide side;
    };
    for (const Case& c : {Case{PlaneValue(0, 0, 1, -0.5f), PlaneSide::Intersecting},
                          Case{PlaneValue(0, 0, 1, -2.0f), PlaneSide::Back},
                          Case{PlaneValue(0, 0, 1, 0.0f), PlaneSide::Intersecting},  // four corners on it
                          Case{PlaneValue(0, 0, 1, 1.0f), PlaneSide::Front},
                          Case{PlaneValue(1, 0, 0, -1.0f), PlaneSide::Intersecting}}) {
        EXPECT_EQ(frustum.IntersectsPlane(c.plane), c.side) << c.plane.ToString();
        PlaneSide byRef{};
        frustum.IntersectsPlaneRef(c.plane, byRef);
        EXPECT_EQ(byRef, c.side);
    }
}

TEST(ViewFrustum, IntersectsRayFromInsideAndOutside) {
    const ViewFrustum frustum(Matrix4::Identity());
    struct Case {
        ProbeRay ray;
        std::optional<float> distance;
    };
    // A start inside gives distance 0 whatever the direction, even a zero one, whereas outside a
    // zero or NaN direction gives no hit. In the diagonal case x is in range for t from 2 to 4 but
    // z only up to t = 0.5, so the intervals never overlap.
    const Case cases[] = {
        {ProbeRay(Vec3f(0, 0, 0.5f), Vec3f(0, 0, 1)), 0.0f},   // starts inside
        {ProbeRay(Vec3f(0, 0, 0.5f), Vec3f(0, 0, 0)), 0.0f},   // inside, no direction
        {ProbeRay(Vec3f(0, 0, -5), Vec3f(0, 0, 1)), 5.0f},     // from outside, pointing in
        {ProbeRay(Vec3f(4, 0, 0.5f), Vec3f(-1, 0, 0)), 3.0f},  // enters through the right plane
        {ProbeRay(Vec3f(0, 0, -5), Vec3f(0, 0, -1)), std::nullopt},
        {ProbeRay(Vec3f(3, 0, -5), Vec3f(0, 0, 1)), std::nullopt},  // passes by
        {ProbeRay(Vec3f(3, 0, 0.5f), Vec3f(0, 1, 0)), std::nullopt},  // parallel, outside
        {ProbeRay(Vec3f(0, 0, -5), Vec3f(0, 0, 0)), std::nullopt},
        {ProbeRay(Vec3f(0, 0, -5), Vec3f(0, std::nanf(""), 1)), std::nullopt},
        // Passes the corner region diagonally: inside both slabs' extensions, never in the volume.
        {ProbeRay(Vec3f(3, 0, 0.5f), Vec3f(-1, 0, 1)), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.IntersectsRay(c.ray), c.distance) << c.ray.ToString();
        // Starts with a value no case expects, so a miss has to clear the output actively and not
        // merely leave it alone.
        std::optional<float> byRef = 99.0f;
        frustum.IntersectsRayRef(c.ray, byRef);
        EXPECT_EQ(byRef, c.distance);
    }

    // A perspective frustum entered through its slanted side.
    const ViewFrustum perspective(Matrix4::PerspectiveFieldOfView(1.5707964f, 1.0f, 1.0f, 10.0f));
    const std::optional<float> hit = perspective.IntersectsRay(ProbeRay(Vec3f(8, 0, -5), Vec3f(-1, 0, 0)));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(*hit, 3.0f, 1e-5f);  // the right plane x = -z is at x = 5
}

TEST(ViewFrustum, GetCornersIntoChecksTheArray) {
    const ViewFrustum frustum(Matrix4::Identity());
    std::array<Vec3f, 8> into{};
    frustum.GetCornersInto(std::span<Vec3f>(into));
    EXPECT_EQ(into, frustum.GetCorners());

    // A missing array and a short one raise different errors, and the size is checked before
    // writing, so the first element keeps its default.
    std::array<Vec3f, 7> tooShort{};
    EXPECT_THROW(frustum.GetCornersInto(std::nullopt), fw::ArgumentNullError);
    EXPECT_THROW(frustum.GetCornersInto(std::span<Vec3f>(tooShort)), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(tooShort[0], Vec3f());
}

// Two separate objects with the same matrix are equal, and the hash is the matrix's own, which
// keeps equal frustums on equal hashes. Two null pointers are equal to each other, but null never
// equals a frustum.
TEST(ViewFrustum, EqualityByMatrix) {
    const auto a = std::make_shared<ViewFrustum>(Matrix4::Identity());
    const auto b = std::make_shared<ViewFrustum>(Matrix4::Identity());
    const ViewFrustum other(Shrunk());
    EXPECT_TRUE(ViewFrustum::OperatorEqual(a.get(), b.get()));
    EXPECT_FALSE(ViewFrustum::OperatorEqual(a.get(), &other));
    EXPECT_TRUE(ViewFrustum::OperatorNotEqual(a.get(), &other));
    EXPECT_TRUE(ViewFrustum::OperatorEqual(nullptr, nullptr));
    EXPECT_FALSE(ViewFrustum::OperatorEqual(a.get(), nullptr));
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_TRUE(a->Equals(b.get()));
    EXPECT_TRUE(a->EqualsObject(std::any(b)));
    // The any must hold a non-null shared pointer to a frustum; an empty pointer or a bare matrix
    // with the same value compares unequal.
    EXPECT_FALSE(a->EqualsObject(std::any(std::shared_ptr<ViewFrustum>())));
    EXPECT_FALSE(a->EqualsObject(std::any(Matrix4::Identity())));
    EXPECT_EQ(a->GetHashCode(), Matrix4::Identity().GetHashCode());
}

TEST(ViewFrustum, TextListsThePlanesInOrder) {
    const ViewFrustum frustum(Matrix4::Identity());
    const std::string text = frustum.ToString();
    std::size_t at = 0;
    for (const PlaneValue& plane : {frustum.Near(), frustum.Far(), frustum.Left(), frustum.Right(), frustum.Top(),
                                    frustum.Bottom()}) {
        // Each search begins where the previous plane was found, so a plane printed out of order
        // is not found. The assertion stops the loop then, because the position is no longer
        // usable.
        at = text.find(plane.ToString(), at);
        ASSERT_NE(at, std::string::npos) << text;
    }
    EXPECT_NE(frustum.DebugText().find(frustum.Bottom().DebugText()), std::string::npos);
}

}  // namespace
