/*
 * Works out the corners of a rotated quad, turning each one separately about the pivot so that the
 * rounding of one never carries into another.
 */
#include "framework/graphics/QuadBatchItem.h"

namespace fw {

void QuadBatchItem::SetRotated(float x, float y, float dx, float dy, float w, float h, float sin, float cos,
                               PackedColor color, const Vec2f& tl, const Vec2f& br, float depth) noexcept {
    const double s = sin;
    const double c = cos;
    const double left = dx;
    const double top = dy;
    const double right = static_cast<double>(dx) + w;
    const double bottom = static_cast<double>(dy) + h;
    // With sine 1 and cosine 0, the offset (10, 0) lands at (x, y + 10), a clockwise quarter turn
    // where y grows downward.
    const auto corner = [&](double px, double py) {
        return Vec3f(static_cast<float>(x + px * c - py * s), static_cast<float>(y + px * s + py * c), depth);
    };
    TopLeft = PosColorUvVertex(corner(left, top), color, Vec2f(tl.X, tl.Y));
    TopRight = PosColorUvVertex(corner(right, top), color, Vec2f(br.X, tl.Y));
    BottomLeft = PosColorUvVertex(corner(left, bottom), color, Vec2f(tl.X, br.Y));
    BottomRight = PosColorUvVertex(corner(right, bottom), color, Vec2f(br.X, br.Y));
}

}  // namespace fw
