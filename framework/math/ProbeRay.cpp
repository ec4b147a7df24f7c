/*
 * Tests a ray against a box, a sphere and a plane, and gives the ray its equality, hash and text
 * forms. For each shape the value form hands a local optional to its Ref form, which does the work
 * and sets the result on each path, to a distance or to no value. Distances are multiples of
 * Direction, and a start inside a box or sphere yields 0. The tests keep no state, so they can run
 * in any order.
 */
#include "framework/math/ProbeRay.h"

#include <cmath>
#include <utility>

#include "framework/math/AxisAlignedBox.h"
#include "framework/math/BoundSphere.h"
#include "framework/math/FloatMath.h"
#include "framework/math/PlaneValue.h"

namespace fw {

namespace {

constexpr float BoxParallelEpsilon = 1e-6f;
constexpr float PlaneEpsilon = 1e-5f;

}  // namespace

std::optional<float> ProbeRay::IntersectsBox(const AxisAlignedBox& box) const noexcept {
    std::optional<float> result;
    IntersectsBoxRef(box, result);
    return result;
}

void ProbeRay::IntersectsBoxRef(const AxisAlignedBox& box, std::optional<float>& result) const noexcept {
    const float start[3] = {Position.X, Position.Y, Position.Z};
    const float direction[3] = {Direction.X, Direction.Y, Direction.Z};
    const float lows[3] = {box.Min.X, box.Min.Y, box.Min.Z};
    const float highs[3] = {box.Max.X, box.Max.Y, box.Max.Z};

    // The slab interval [tMin, tMax]; absent while every axis so far ran parallel to its slab.
    std::optional<float> tMin;
    float tMax = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // On a near-zero component the divisions below would give huge or NaN distances, so this
        // axis can only reject: a start outside the slab never enters it. Both faces count as
        // inside.
        if (std::fabs(direction[axis]) < BoxParallelEpsilon) {
            if (start[axis] < lows[axis] || start[axis] > highs[axis]) {
                result = std::nullopt;
                return;
            }
            continue;
        }
        float t1 = static_cast<float>((static_cast<double>(lows[axis]) - start[axis]) / direction[axis]);
        float t2 = static_cast<float>((static_cast<double>(highs[axis]) - start[axis]) / direction[axis]);
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        // The first axis that is not parallel seeds the interval; tMax has no meaning until then.
        if (!tMin) {
            tMin = t1;
            tMax = t2;
            continue;
        }
        // Intervals that do not overlap mean the ray leaves one slab before it enters another.
        // Otherwise they are intersected: [2, 5] and [3, 7] leave [3, 5], a hit at 3.
        if (*tMin > t2 || t1 > tMax) {
            result = std::nullopt;
            return;
        }
        if (t1 > *tMin) {
            tMin = t1;
        }
        if (t2 < tMax) {
            tMax = t2;
        }
    }
    if (!tMin) {
        // Parallel to every slab and inside all of them: the start lies in the box.
        result = 0.0f;
        return;
    }
    if (*tMin < 0.0f && tMax > 0.0f) {
        result = 0.0f;  // the start lies inside the box
        return;
    }
    // This also catches tMax equal to 0, a start on the exit face heading outwards.
    if (*tMin < 0.0f) {
        result = std::nullopt;  // the box lies behind the start
        return;
    }
    result = tMin;
}

std::optional<float> ProbeRay::IntersectsSphere(const BoundSphere& sphere) const noexcept {
    std::optional<float> result;
    IntersectsSphereRef(sphere, result);
    return result;
}

void ProbeRay::IntersectsSphereRef(const BoundSphere& sphere, std::optional<float>& result) const noexcept {
    const Vec3f diff = sphere.Center - Position;
    const float d2 = diff.LengthSquared();
    const float r2 = sphere.Radius * sphere.Radius;
    if (r2 > d2) {
        result = 0.0f;
        return;
    }
    const float along = Vec3f::Dot(Direction, diff);
    if (along < 0.0f) {
        result = std::nullopt;
        return;
    }
    // Here s is half the chord length squared, which holds for a unit Direction. With the centre 5
    // ahead and radius 3, s = 25 + 9 - 25 = 9 and the hit is at 5 - 3 = 2. A negative s means the
    // line passes the sphere by.
    const float s = static_cast<float>((static_cast<double>(along) * along + r2) - d2);
    if (s < 0.0f) {
        result = std::nullopt;
        return;
    }
    result = along - FloatMath::Sqrt(s);
}

std::optional<float> ProbeRay::IntersectsPlane(const PlaneValue& plane) const noexcept {
    std::optional<float> result;
    IntersectsPlaneRef(plane, result);
    return result;
}

void ProbeRay::IntersectsPlaneRef(const PlaneValue& plane, std::optional<float>& result) const noexcept {
    const float den = Vec3f::Dot(Direction, plane.Normal);
    if (std::fabs(den) < PlaneEpsilon) {
        result = std::nullopt;
        return;
    }
    const float alongNormal = Vec3f::Dot(plane.Normal, Position);
    // Solves Normal · point + D = 0 along the ray. With normal (0,1,0), D = -2, a start at height
    // 5 and direction (0,-1,0), t = (2 - 5) / -1 = 3.
    const float t = static_cast<float>((-static_cast<double>(plane.D) - alongNormal) / den);
    // A start that rounding puts just past the plane still counts as touching it.
    if (t < -PlaneEpsilon) {
        result = std::nullopt;
    } else if (t < 0.0f) {
        result = 0.0f;
    } else {
        result = t;
    }
}

bool ProbeRay::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for an empty any or another type instead of
    // throwing.
    const auto* ray = std::any_cast<ProbeRay>(&other);
    return ray != nullptr && Equals(*ray);
}

std::int32_t ProbeRay::GetHashCode() const noexcept {
    // XOR is symmetric: swapping Position and Direction keeps the hash, and equal vectors give 0.
    return Position.GetHashCode() ^ Direction.GetHashCode();
}

std::string ProbeRay::ToString() const {
    return "{Position:" + Position.ToString() + " Direction:" + Direction.ToString() + "}";
}

std::string ProbeRay::DebugText() const {
    return "Pos( " + Position.DebugText() + " )  " + "Dir( " + Direction.DebugText() + " )";
}

}  // namespace fw
