#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/math/Vec3f.h"

namespace fw {

struct AxisAlignedBox;
struct BoundSphere;
struct PlaneValue;

// A half-line from Position along Direction. Distances are true distances only for a unit
// direction; nothing normalises it. A distance is an optional float: no value means a miss.
struct ProbeRay {
    Vec3f Direction;
    Vec3f Position;

    constexpr ProbeRay() noexcept = default;
    constexpr ProbeRay(const Vec3f& position, const Vec3f& direction) noexcept
        : Direction(direction), Position(position) {}

    // 0 from a start inside the box (also with a zero direction); the box behind the start misses.
    std::optional<float> IntersectsBox(const AxisAlignedBox& box) const noexcept;
    void IntersectsBoxRef(const AxisAlignedBox& box, std::optional<float>& result) const noexcept;
    // 0 from a start strictly inside the sphere.
    std::optional<float> IntersectsSphere(const BoundSphere& sphere) const noexcept;
    void IntersectsSphereRef(const BoundSphere& sphere, std::optional<float>& result) const noexcept;
    // No value for a ray (nearly) parallel to the plane or pointing away from it.
    std::optional<float> IntersectsPlane(const PlaneValue& plane) const noexcept;
    void IntersectsPlaneRef(const PlaneValue& plane, std::optional<float>& result) const noexcept;

    bool Equals(const ProbeRay& other) const noexcept {
        return Position == other.Position && Direction == other.Direction;
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    std::string ToString() const;
    std::string DebugText() const;
    constexpr void Deconstruct(Vec3f& position, Vec3f& direction) const noexcept {
        position = Position;
        direction = Direction;
    }

    friend bool operator==(const ProbeRay& a, const ProbeRay& b) noexcept { return a.Equals(b); }
};

}  // namespace fw
