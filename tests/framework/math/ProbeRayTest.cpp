/*
 * Checks a ray, a position plus a direction, against boxes, spheres and planes, and then its
 * equality, hash and text. Each intersection test runs a table of rays with an expected optional
 * distance, where an empty optional is a miss and 0 is a hit at the start. Each row goes through
 * the returning method and its by-reference twin, which must agree.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/PlaneValue.h"
#include "framework/math/ProbeRay.h"

namespace {

using fw::AxisAlignedBox;
using fw::BoundSphere;
using fw::PlaneValue;
using fw::ProbeRay;
using fw::Vec3f;

// Shared by the box and sphere tables, whose target is one fixed shape; the plane table varies its
// target and so has its own case type.
struct RayCase {
    ProbeRay ray;
    std::optional<float> distance;
};

// The distance counts multiples of the direction vector, which is not normalised: from (-1,-1,-1)
// along (1,1,1) the corner is reached at 1, not at the square root of 3.
TEST(ProbeRay, IntersectsBoxTable) {
    const AxisAlignedBox unit(Vec3f(0, 0, 0), Vec3f(1, 1, 1));
    // A hit needs one stretch of the ray inside all three slabs. From (-1, 3) along (1, -1), X is
    // inside for 1 to 2 and Y for 2 to 3, which meet at 2. From (-1, 0) along (1, 3), Y is inside
    // for 0 to 1/3, already over before X begins at 1.
    const RayCase cases[] = {
        {ProbeRay(Vec3f(-5, 0.5f, 0.5f), Vec3f(1, 0, 0)), 5.0f},
        {ProbeRay(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(1, 0, 0)), 0.0f},  // starts inside
        {ProbeRay(Vec3f(5, 0.5f, 0.5f), Vec3f(1, 0, 0)), std::nullopt},  // box behind
        {ProbeRay(Vec3f(-5, 2, 0.5f), Vec3f(1, 0, 0)), std::nullopt},  // the Y slab rejects it
        {ProbeRay(Vec3f(-1, -1, -1), Vec3f(1, 1, 1)), 1.0f},
        {ProbeRay(Vec3f(-1, 0.5f, -1), Vec3f(1, 0, 1)), 1.0f},
        {ProbeRay(Vec3f(-1, 3, 0.5f), Vec3f(1, -1, 0)), 2.0f},
        {ProbeRay(Vec3f(-1, 0, 0.5f), Vec3f(1, 3, 0)), std::nullopt},  // slabs do not overlap
        // No direction at all: inside the box the start is the hit, outside it misses.
        {ProbeRay(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(0, 0, 0)), 0.0f},
        {ProbeRay(Vec3f(1, 1, 1), Vec3f(0, 0, 0)), 0.0f},
        {ProbeRay(Vec3f(0.5f, 0.5f, 1.5f), Vec3f(0, 0, 0)), std::nullopt},
        {ProbeRay(Vec3f(0.5f, 0.5f, 0.5f), Vec3f(1e-7f, -1e-7f, 0)), 0.0f},
    };
    for (const RayCase& c : cases) {
        EXPECT_EQ(c.ray.IntersectsBox(unit), c.distance) << c.ray.ToString();
        // Starts with a value that no case expects, so a miss has to clear the optional and cannot
        // pass by leaving it untouched.
        std::optional<float> byRef = 99.0f;
        c.ray.IntersectsBoxRef(unit, byRef);
        EXPECT_EQ(byRef, c.distance) << c.ray.ToString();
    }
}

TEST(ProbeRay, IntersectsSphereTable) {
    const BoundSphere unit(Vec3f(0, 0, 0), 1.0f);
    // A start inside gives 0, while the surface itself does not count as inside: there the heading
    // decides between 0 and a miss. From z = -5 the centre is 5 away and the radius 1, so the hit
    // is at 4.
    const RayCase cases[] = {
        {ProbeRay(Vec3f(0, 0, -5), Vec3f(0, 0, 1)), 4.0f},
        {ProbeRay(Vec3f(0, 0, 0), Vec3f(0, 0, 1)), 0.0f},
        {ProbeRay(Vec3f(0, 0, 5), Vec3f(0, 0, 1)), std::nullopt},  // pointing away
        {ProbeRay(Vec3f(0, 2, -5), Vec3f(0, 0, 1)), std::nullopt},  // passes by
        {ProbeRay(Vec3f(0, 1, -5), Vec3f(0, 0, 1)), 5.0f},          // grazes
        {ProbeRay(Vec3f(0, 0, -1), Vec3f(0, 0, 1)), 0.0f},          // on the surface, heading in
        {ProbeRay(Vec3f(0, 0, -1), Vec3f(0, 0, -1)), std::nullopt},  // on the surface, heading out
    };
    for (const RayCase& c : cases) {
        EXPECT_EQ(c.ray.IntersectsSphere(unit), c.distance) << c.ray.ToString();
        std::optional<float> byRef = 99.0f;
        c.ray.IntersectsSphereRef(unit, byRef);
        EXPECT_EQ(byRef, c.distance);
        // Asking the sphere about the ray must give the same answer as asking the ray about the
        // sphere.
        EXPECT_EQ(unit.IntersectsRay(c.ray), c.distance);
    }
}

TEST(ProbeRay, IntersectsPlaneTable) {
    const ProbeRay up(Vec3f(0, 0, 0), Vec3f(0, 0, 1));
    struct Case {
        ProbeRay ray;
        PlaneValue plane;
        std::optional<float> distance;
    };
    // The distance is -(dot(normal, position) + D) / dot(normal, direction). For D = -3 this is 3
    // / 1, and with normal and D both negated it is -3 / -1, again 3. A slope of 5e-6 counts as
    // parallel although the formula would give about 600000, and a result of -5e-6 is returned as
    // 0.
    const Case cases[] = {
        {up, PlaneValue(0, 0, 1, -3), 3.0f},
        {up, PlaneValue(0, 0, 1, 3), std::nullopt},         // behind
        {up, PlaneValue(0, 0, -1, 3), 3.0f},                // the normal's side does not matter
        {ProbeRay(Vec3f(0, 0, 0), Vec3f(1, 0, 0)), PlaneValue(0, 0, 1, -3), std::nullopt},  // parallel
        {ProbeRay(Vec3f(0, 0, 0), Vec3f(1, 0, 5e-6f)), PlaneValue(0, 0, 1, -3), std::nullopt},
        {up, PlaneValue(0, 0, 1, 5e-6f), 0.0f},  // just behind, within the tolerance
        {up, PlaneValue(0, 0, 1, 0), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ray.IntersectsPlane(c.plane), c.distance) << c.plane.ToString();
        std::optional<float> byRef = 99.0f;
        c.ray.IntersectsPlaneRef(c.plane, byRef);
        EXPECT_EQ(byRef, c.distance);
    }
}

TEST(ProbeRay, EqualityHashAndText) {
    const ProbeRay ray(Vec3f(1, 2, 3), Vec3f(0, 0, 1));
    EXPECT_EQ(ray.Position, Vec3f(1, 2, 3));
    EXPECT_EQ(ray.Direction, Vec3f(0, 0, 1));
    EXPECT_EQ(ray, ProbeRay(Vec3f(1, 2, 3), Vec3f(0, 0, 1)));
    EXPECT_NE(ray, ProbeRay(Vec3f(1, 2, 3), Vec3f(0, 1, 0)));  // same position, other direction
    EXPECT_NE(ray, ProbeRay(Vec3f(1, 2, 4), Vec3f(0, 0, 1)));
    EXPECT_TRUE(ray.EqualsObject(std::any(ProbeRay(Vec3f(1, 2, 3), Vec3f(0, 0, 1)))));
    EXPECT_FALSE(ray.EqualsObject(std::any(Vec3f(1, 2, 3))));
    // The hash is the XOR of the two vector hashes, so swapping position and direction would not
    // change it; equality still tells such rays apart.
    EXPECT_EQ(ray.GetHashCode(), Vec3f(1, 2, 3).GetHashCode() ^ Vec3f(0, 0, 1).GetHashCode());
    EXPECT_EQ(ray.ToString(), "{Position:" + ray.Position.ToString() + " Direction:" + ray.Direction.ToString() + "}");

    // Taking the ray apart and rebuilding it must give an equal ray, which also fixes the output
    // order as position, then direction.
    Vec3f position;
    Vec3f direction;
    ray.Deconstruct(position, direction);
    EXPECT_EQ(ProbeRay(position, direction), ray);
}

}  // namespace
