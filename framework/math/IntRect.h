#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/math/IntPoint2.h"

namespace fw {

struct Vec2f;

// An axis-aligned rectangle: top-left corner, width and height, y growing downward. It covers the
// points with Left <= x < Right and Top <= y < Bottom. Width and height are never normalised, so a
// zero or negative extent covers nothing. Edge sums and moves wrap around in 32 bits.
struct IntRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    static const IntRect Empty;

    constexpr IntRect() noexcept = default;
    constexpr IntRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) noexcept
        : X(x), Y(y), Width(width), Height(height) {}
    constexpr IntRect(IntPoint2 location, IntPoint2 size) noexcept
        : X(location.X), Y(location.Y), Width(size.X), Height(size.Y) {}

    std::int32_t Left() const noexcept { return X; }
    std::int32_t Right() const noexcept;
    std::int32_t Top() const noexcept { return Y; }
    std::int32_t Bottom() const noexcept;

    // Only the all-zero rectangle; (5, 5, 0, 0) covers nothing but is not empty.
    bool IsEmpty() const noexcept { return X == 0 && Y == 0 && Width == 0 && Height == 0; }

    IntPoint2 Location() const noexcept { return {X, Y}; }
    void SetLocation(IntPoint2 point) noexcept;
    IntPoint2 Size() const noexcept { return {Width, Height}; }
    void SetSize(IntPoint2 point) noexcept;
    // Halves truncate toward zero.
    IntPoint2 Center() const noexcept;

    friend constexpr bool operator==(const IntRect& a, const IntRect& b) noexcept {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
    }
    friend constexpr bool operator!=(const IntRect& a, const IntRect& b) noexcept { return !(a == b); }

    bool Equals(const IntRect& other) const noexcept { return *this == other; }
    // True only when the value holds an IntRect equal to this one.
    bool EqualsObject(const std::any& value) const noexcept;
    std::int32_t GetHashCode() const noexcept;
    void Deconstruct(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const noexcept;

    std::string ToString() const;
    std::string DebugText() const;

    bool ContainsXY(std::int32_t x, std::int32_t y) const noexcept;
    // The far edges are summed in integers before they become floats; a NaN is never contained.
    bool ContainsXYFloat(float x, float y) const noexcept;
    bool ContainsPoint(IntPoint2 point) const noexcept;
    void ContainsPointRef(const IntPoint2& point, bool& result) const noexcept;
    bool ContainsVec(Vec2f vector) const noexcept;
    void ContainsVecRef(const Vec2f& vector, bool& result) const noexcept;
    bool ContainsRect(const IntRect& rect) const noexcept;
    void ContainsRectRef(const IntRect& rect, bool& result) const noexcept;

    // Rectangles that only touch along an edge do not intersect.
    bool Intersects(const IntRect& rect) const noexcept;
    void IntersectsRef(const IntRect& rect, bool& result) const noexcept;

    // The overlap, or (0, 0, 0, 0) when there is none. The output may be one of the inputs.
    static IntRect Intersection(const IntRect& a, const IntRect& b) noexcept;
    static void IntersectionRef(const IntRect& a, const IntRect& b, IntRect& result) noexcept;
    // The smallest rectangle holding both; an empty input is not skipped, it pulls in the origin.
    static IntRect Union(const IntRect& a, const IntRect& b) noexcept;
    static void UnionRef(const IntRect& a, const IntRect& b, IntRect& result) noexcept;

    // Grows by h on the left and right and by v on the top and bottom.
    void Inflate(std::int32_t horizontal, std::int32_t vertical) noexcept;
    // The float forms truncate toward zero; NaN moves by 0 and values beyond 32 bits saturate.
    void InflateFloat(float horizontal, float vertical) noexcept;
    void Offset(std::int32_t dx, std::int32_t dy) noexcept;
    void OffsetFloat(float dx, float dy) noexcept;
    void OffsetPoint(IntPoint2 amount) noexcept;
    void OffsetVec(Vec2f amount) noexcept;
};

inline constexpr IntRect IntRect::Empty{};

}  // namespace fw
