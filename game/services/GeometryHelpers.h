#pragma once

#include <cstdint>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"

namespace game {

// Small 2-D helpers of the world objects, weapons, floor and interface. Inputs and results are single
// precision; products are taken in double precision and each result rounded once to single, so the
// results are the same to the bit on every machine.
class GeometryHelpers {
public:
    GeometryHelpers() = delete;

    // The point at t of the cubic curve from start to end. The end point comes before the second
    // control point.
    static fw::Vec2f CubicBezier(float t, fw::Vec2f start, fw::Vec2f control1, fw::Vec2f end, fw::Vec2f control2) noexcept;
    // Both coordinates times the factor, wrapping as 32-bit two's complement.
    static fw::IntPoint2 ScalePoint(fw::IntPoint2 point, std::int32_t factor) noexcept;
    // Turned by the angle in radians: counter-clockwise on a y-up axis, so clockwise on the screen.
    static fw::Vec2f RotateVector(fw::Vec2f v, float angle) noexcept;
    // a.y b.x - a.x b.y: positive when b lies clockwise from a on a y-up axis.
    static float Cross(fw::Vec2f a, fw::Vec2f b) noexcept;
};

}  // namespace game
