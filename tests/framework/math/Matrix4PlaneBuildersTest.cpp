#include <gtest/gtest.h>

#include "framework/math/Matrix4.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace {

using fw::Matrix4;
using fw::PlaneValue;
using fw::Vec3f;
using fw::Vec4f;

TEST(Matrix4, ShadowProjectsAlongTheLightOntoThePlane) {
    const PlaneValue ground(0, 1, 0, 0);
    const Vec3f light(1, 1, 0);  // N . L = 1, so w stays 1
    const Matrix4 shadow = Matrix4::Shadow(light, ground);
    EXPECT_EQ(Vec3f::Transform(Vec3f(0, 2, 0), shadow), Vec3f(-2, 0, 0));
    EXPECT_EQ(Vec3f::Transform(Vec3f(3, 0, 5), shadow), Vec3f(3, 0, 5));  // already on the plane

    // The elements as the builder defines them, with an unnormalised plane (it is used as given).
    const PlaneValue plane(1, 2, 3, 4);
    const Vec3f l(0.5f, -1.5f, 2.0f);
    const float dot = Vec3f::Dot(plane.Normal, l);
    const Matrix4 expected(-1 * 0.5f + dot, -1 * -1.5f, -1 * 2.0f, 0,  //
                           -2 * 0.5f, -2 * -1.5f + dot, -2 * 2.0f, 0,  //
                           -3 * 0.5f, -3 * -1.5f, -3 * 2.0f + dot, 0,  //
                           -4 * 0.5f, -4 * -1.5f, -4 * 2.0f, dot);
    EXPECT_EQ(Matrix4::Shadow(l, plane), expected);
    Matrix4 byRef;
    Matrix4::ShadowRef(l, plane, byRef);
    EXPECT_EQ(byRef, expected);

    // Homogeneous points land on the plane after the divide by w.
    const Vec4f projected = Vec4f::TransformVec3f(Vec3f(7, 3, -2), Matrix4::Shadow(l, plane));
    const Vec3f onPlane(projected.X / projected.W, projected.Y / projected.W, projected.Z / projected.W);
    EXPECT_NEAR(plane.DotCoordinate(onPlane), 0.0f, 1e-5f);
}

TEST(Matrix4, ReflectionMirrorsAboutTheNormalisedPlane) {
    EXPECT_EQ(Matrix4::Reflection(PlaneValue(0, 1, 0, 0)),
              Matrix4(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));

    // y = 2 given with a normal of length 2: normalised before use.
    const PlaneValue raised(0, 2, 0, -4);
    const Matrix4 mirror = Matrix4::Reflection(raised);
    EXPECT_EQ(Vec3f::Transform(Vec3f(3, 5, 1), mirror), Vec3f(3, -1, 1));
    Matrix4 byRef;
    Matrix4::ReflectionRef(raised, byRef);
    EXPECT_EQ(byRef, mirror);

    // Mirroring twice gives the identity for a diagonal plane too.
    const PlaneValue slanted(1, 1, 0, -1);
    const Matrix4 twice = Matrix4::Multiply(Matrix4::Reflection(slanted), Matrix4::Reflection(slanted));
    const Vec3f back = Vec3f::Transform(Vec3f(0.25f, -3, 2), twice);
    EXPECT_NEAR(back.X, 0.25f, 1e-5f);
    EXPECT_NEAR(back.Y, -3.0f, 1e-5f);
    EXPECT_NEAR(back.Z, 2.0f, 1e-5f);
}

}  // namespace
