/*
 * Checks a viewport's bounds, text form, aspect ratio and its mapping between world and screen
 * space. Project multiplies by world, view and projection, divides by w where needed and scales
 * the result into the rectangle and depth range; Unproject runs the same chain backwards. The
 * expected values are mostly worked out by hand with identity matrices, which leave the viewport's
 * own arithmetic visible.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/resources/ViewportValue.h"

namespace fw {
namespace {

constexpr Matrix4 kIdentity = Matrix4::Identity();

// Compares exactly, without a tolerance, so it suits only inputs whose results a float holds
// exactly.
void ExpectVec3(const Vec3f& v, float x, float y, float z) {
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
    EXPECT_EQ(v.Z, z);
}

TEST(ViewportValue, ConstructionAndBounds) {
    const ViewportValue plain(1, 2, 3, 4);
    EXPECT_EQ(plain.GetMinDepth(), 0.0f);
    EXPECT_EQ(plain.GetMaxDepth(), 1.0f);
    const ViewportValue fromRect(IntRect{5, 6, 7, 8});
    EXPECT_EQ(fromRect.GetX(), 5);
    EXPECT_EQ(fromRect.GetHeight(), 8);
    EXPECT_EQ(fromRect.GetMaxDepth(), 1.0f);

    ViewportValue viewport(0, 0, 10, 10, 0.25f, 0.75f);
    // Replaces the rectangle only; the depth range given at construction must survive.
    viewport.SetBounds(IntRect{1, 2, 30, 40});
    const IntRect bounds = viewport.GetBounds();
    EXPECT_EQ(bounds.X, 1);
    EXPECT_EQ(bounds.Y, 2);
    EXPECT_EQ(bounds.Width, 30);
    EXPECT_EQ(bounds.Height, 40);
    EXPECT_EQ(viewport.GetMinDepth(), 0.25f);
    EXPECT_EQ(viewport.GetMaxDepth(), 0.75f);
    EXPECT_EQ(viewport.GetInsetSafeArea().Width, 30);
    EXPECT_EQ(viewport.ToText(), "{X:1 Y:2 Width:30 Height:40 MinDepth:0.25 MaxDepth:0.75}");
}

TEST(ViewportValue, TextWritesDepthsAsTheMathTypesWriteFloats) {
    // The C library would print these as inf and nan, so this fails if the depths are formatted
    // with plain printf rules.
    const ViewportValue viewport(0, 0, 8, 8, -INFINITY, NAN);
    EXPECT_EQ(viewport.ToText(), "{X:0 Y:0 Width:8 Height:8 MinDepth:-Infinity MaxDepth:NaN}");
}

TEST(ViewportValue, AspectRatioIsZeroForAnEmptySide) {
    EXPECT_EQ(ViewportValue(0, 0, 480, 270).GetAspectRatio(), 480.0f / 270.0f);
    EXPECT_EQ(ViewportValue(0, 0, 0, 270).GetAspectRatio(), 0.0f);
    // A height of zero would otherwise divide 480 by 0 and give infinity.
    EXPECT_EQ(ViewportValue(0, 0, 480, 0).GetAspectRatio(), 0.0f);
}

TEST(ViewportValue, ProjectWithIdentityMatrices) {
    const ViewportValue viewport(0, 0, 480, 270, 0, 1);
    // x is (0 + 1) / 2 * 480 = 240 and y is (1 - 0) / 2 * 270 = 135.
    ExpectVec3(viewport.Project(Vec3f{0, 0, 0}, kIdentity, kIdentity, kIdentity), 240, 135, 0);
    // Screen y grows downwards, so y = 1 lands on row 0.
    ExpectVec3(viewport.Project(Vec3f{-1, 1, 1}, kIdentity, kIdentity, kIdentity), 0, 0, 1);
    ExpectVec3(viewport.Unproject(Vec3f{240, 135, 0}, kIdentity, kIdentity, kIdentity), 0, 0, 0);
    const ViewportValue offset(10, 20, 480, 270, 0.5f, 1);
    // The far corner adds the offset: 10 + 480 and 20 + 270. The depth is 0.5 + 0.5 * (1 - 0.5) =
    // 0.75.
    ExpectVec3(offset.Project(Vec3f{1, -1, 0.5f}, kIdentity, kIdentity, kIdentity), 490, 290, 0.75f);
}

TEST(ViewportValue, DividesByWUnlessItIsOne) {
    const ViewportValue viewport(0, 0, 200, 100, 0, 1);
    Matrix4 halving = kIdentity;
    // This alone makes w equal to 2. After the division, x is (0.5 + 1) / 2 * 200 = 150 and y is
    // (1 - 0.5) / 2 * 100 = 25.
    halving.M44 = 2.0f;
    // (1, 1, 1) with w = 2 becomes (0.5, 0.5, 0.5).
    ExpectVec3(viewport.Project(Vec3f{1, 1, 1}, halving, kIdentity, kIdentity), 150, 25, 0.5f);
    Matrix4 shifted = kIdentity;
    shifted.M41 = 0.5f;  // w stays exactly 1: no division
    ExpectVec3(viewport.Project(Vec3f{0, 0, 0}, shifted, kIdentity, kIdentity), 150, 50, 0);
}

TEST(ViewportValue, UnprojectInvertsProjectThroughAPerspectiveChain) {
    Matrix4 projection;
    projection.M11 = 1.5f;
    projection.M22 = 2.0f;
    projection.M33 = 100.0f / (1.0f - 100.0f);
    // Makes w the negated view-space z. The view moves points back by 10, so the three z values 3,
    // -1 and 0 give w = 7, 11 and 10, and the division takes place for each.
    projection.M34 = -1.0f;
    projection.M43 = projection.M33 * 1.0f;
    Matrix4 view = kIdentity;
    view.M43 = -10.0f;
    view.M41 = 0.5f;
    Matrix4 world = kIdentity;
    world.M11 = 2.0f;
    world.M22 = 0.5f;
    world.M12 = 0.25f;
    world.M42 = 3.0f;
    const ViewportValue viewport(0, 0, 1920, 1080, 0, 1);
    for (const Vec3f p : {Vec3f{1, 2, 3}, Vec3f{-2, 0.5f, -1}, Vec3f{0, 0, 0}}) {
        const Vec3f screen = viewport.Project(p, projection, view, world);
        const Vec3f back = viewport.Unproject(screen, projection, view, world);
        // The round trip passes through a matrix inverse in float, so an exact match cannot be
        // expected.
        EXPECT_NEAR(back.X, p.X, 1e-3);
        EXPECT_NEAR(back.Y, p.Y, 1e-3);
        EXPECT_NEAR(back.Z, p.Z, 1e-3);
    }
}

TEST(ViewportValue, WithinEpsilonMeansEqual) {
    EXPECT_TRUE(ViewportValue::WithinEpsilon(1.0f, 1.0f));
    // Even neighbouring floats at 1 count as different, so the epsilon is far below FLT_EPSILON.
    EXPECT_FALSE(ViewportValue::WithinEpsilon(1.0f, std::nextafter(1.0f, 2.0f)));
    // This literal rounds to the smallest positive float, about 1.4e-45, and still counts as equal
    // to 0. The 3e-45 below rounds to twice that and does not.
    EXPECT_TRUE(ViewportValue::WithinEpsilon(1e-45f, 0.0f));
    EXPECT_FALSE(ViewportValue::WithinEpsilon(3e-45f, 0.0f));
}

}  // namespace
}  // namespace fw
