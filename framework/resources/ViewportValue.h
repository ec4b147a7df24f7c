#pragma once

#include <cstdint>
#include <string>

#include "framework/math/IntRect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

// The rectangle of the render target the device draws into, in pixels, with its depth range; maps
// points between world space and the viewport.
class ViewportValue {
public:
    ViewportValue() noexcept = default;
    ViewportValue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) noexcept
        : x_(x), y_(y), width_(width), height_(height) {}
    ViewportValue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float minDepth,
                  float maxDepth) noexcept
        : x_(x), y_(y), width_(width), height_(height), minDepth_(minDepth), maxDepth_(maxDepth) {}
    explicit ViewportValue(const IntRect& bounds) noexcept
        : ViewportValue(bounds.X, bounds.Y, bounds.Width, bounds.Height) {}

    std::int32_t GetX() const noexcept { return x_; }
    void SetX(std::int32_t value) noexcept { x_ = value; }
    std::int32_t GetY() const noexcept { return y_; }
    void SetY(std::int32_t value) noexcept { y_ = value; }
    std::int32_t GetWidth() const noexcept { return width_; }
    void SetWidth(std::int32_t value) noexcept { width_ = value; }
    std::int32_t GetHeight() const noexcept { return height_; }
    void SetHeight(std::int32_t value) noexcept { height_ = value; }
    float GetMinDepth() const noexcept { return minDepth_; }
    void SetMinDepth(float value) noexcept { minDepth_ = value; }
    float GetMaxDepth() const noexcept { return maxDepth_; }
    void SetMaxDepth(float value) noexcept { maxDepth_ = value; }

    // width / height as floats; 0 when either is 0.
    float GetAspectRatio() const noexcept;
    IntRect GetBounds() const noexcept { return IntRect{x_, y_, width_, height_}; }
    // Leaves the depth range as it is.
    void SetBounds(const IntRect& bounds) noexcept;
    // The whole viewport: the screen has no insets on this platform.
    IntRect GetInsetSafeArea() const noexcept { return GetBounds(); }

    // World point to viewport pixels and depth, through world x view x projection.
    Vec3f Project(const Vec3f& source, const Matrix4& projection, const Matrix4& view, const Matrix4& world) const;
    // Viewport pixels and depth back to a world point.
    Vec3f Unproject(const Vec3f& source, const Matrix4& projection, const Matrix4& view, const Matrix4& world) const;

    // True when a - b, in single precision, is within the smallest positive float of zero.
    static bool WithinEpsilon(float a, float b) noexcept;

    std::string ToText() const;

private:
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    float minDepth_ = 0.0f;
    float maxDepth_ = 1.0f;
};

}  // namespace fw
