/*
 * Stateless vector and point arithmetic in which each function depends only on its arguments.
 */
#include "game/services/GeometryHelpers.h"

#include <cmath>

namespace game {

// The four weights add up to 1 apart from rounding; at t = 0.5 they are 0.125, 0.375, 0.375 and
// 0.125. control2 takes the third weight although it is the last parameter.
fw::Vec2f GeometryHelpers::CubicBezier(float t, fw::Vec2f start, fw::Vec2f control1, fw::Vec2f end,
                                       fw::Vec2f control2) noexcept {
    const float u = 1.0f - t;
    const double dt = t;
    const double du = u;
    const auto w0 = static_cast<float>(du * du * du);
    const auto w1 = static_cast<float>(3.0 * du * du * dt);
    const auto w2 = static_cast<float>(3.0 * du * dt * dt);
    const auto w3 = static_cast<float>(dt * dt * dt);
    return w0 * start + w1 * control1 + w2 * control2 + w3 * end;
}

fw::IntPoint2 GeometryHelpers::ScalePoint(fw::IntPoint2 point, std::int32_t factor) noexcept {
    // Multiplying as unsigned makes overflow wrap, where signed overflow would be undefined.
    const auto f = static_cast<std::uint32_t>(factor);
    return fw::IntPoint2(static_cast<std::int32_t>(static_cast<std::uint32_t>(point.X) * f),
                         static_cast<std::int32_t>(static_cast<std::uint32_t>(point.Y) * f));
}

fw::Vec2f GeometryHelpers::RotateVector(fw::Vec2f v, float angle) noexcept {
    // Sine and cosine are rounded to single before the products; dropping that cast would change
    // the low bits of results.
    const double s = static_cast<float>(std::sin(static_cast<double>(angle)));
    const double c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const double x = v.X;
    const double y = v.Y;
    return fw::Vec2f(static_cast<float>(x * c - y * s), static_cast<float>(x * s + y * c));
}

float GeometryHelpers::Cross(fw::Vec2f a, fw::Vec2f b) noexcept {
    return static_cast<float>(static_cast<double>(a.Y) * b.X - static_cast<double>(a.X) * b.Y);
}

}  // namespace game
