/*
 * Computes edges, hit tests, overlaps, unions, moves and text for integer rectangles. Right and
 * Bottom derive the far edges, and the containment, intersection and union methods read them, so a
 * sum that wraps changes those answers too. Variants for points, vectors, floats and output
 * parameters unpack their arguments and hand over to one core method. Sums and differences use the
 * wrapping helpers because plain signed overflow is undefined in C++.
 */
#include "framework/math/IntRect.h"

#include <algorithm>

#include "framework/base/FloatConvert.h"
#include "framework/math/Int32Wrap.h"
#include "framework/math/IntTextLiterals.h"
#include "framework/math/Vec2f.h"

namespace fw {

namespace {

constexpr std::string_view WidthSeparator = " Width:";
constexpr std::string_view HeightSeparator = " Height:";

}  // namespace

// X = 2147483647 with Width = 1 wraps to -2147483648, so no x lies between the two edges and the
// rectangle covers nothing.
std::int32_t IntRect::Right() const noexcept {
    return WrapAdd(X, Width);
}

std::int32_t IntRect::Bottom() const noexcept {
    return WrapAdd(Y, Height);
}

void IntRect::SetLocation(IntPoint2 point) noexcept {
    X = point.X;
    Y = point.Y;
}

void IntRect::SetSize(IntPoint2 point) noexcept {
    Width = point.X;
    Height = point.Y;
}

// X = 10 with Width = 5 gives 12; Width = -5 gives 8.
IntPoint2 IntRect::Center() const noexcept {
    return {WrapAdd(X, Width / 2), WrapAdd(Y, Height / 2)};
}

bool IntRect::EqualsObject(const std::any& value) const noexcept {
    // The pointer form of any_cast yields null for an empty value or another type instead of
    // throwing, which this noexcept method relies on.
    const auto* other = std::any_cast<IntRect>(&value);
    return other != nullptr && *this == *other;
}

std::int32_t IntRect::GetHashCode() const noexcept {
    // Multiplying before each addition makes field order count. The hash may use only fields that
    // equality compares, or equal rectangles could hash differently.
    std::int32_t hash = 17;
    hash = WrapAdd(WrapMultiply(hash, 23), X);
    hash = WrapAdd(WrapMultiply(hash, 23), Y);
    hash = WrapAdd(WrapMultiply(hash, 23), Width);
    hash = WrapAdd(WrapMultiply(hash, 23), Height);
    return hash;
}

void IntRect::Deconstruct(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const noexcept {
    x = X;
    y = Y;
    width = Width;
    height = Height;
}

std::string IntRect::ToString() const {
    std::string text(int_text::Opening);
    text += std::to_string(X);
    text += int_text::Separator;
    text += std::to_string(Y);
    text += WidthSeparator;
    text += std::to_string(Width);
    text += HeightSeparator;
    text += std::to_string(Height);
    text += int_text::Closing;
    return text;
}

std::string IntRect::DebugText() const {
    std::string text = std::to_string(X);
    for (const std::int32_t field : {Y, Width, Height}) {
        text += int_text::DebugSeparator;
        text += std::to_string(field);
    }
    return text;
}

bool IntRect::ContainsXY(std::int32_t x, std::int32_t y) const noexcept {
    return X <= x && x < Right() && Y <= y && y < Bottom();
}

// Edges beyond 16777216 may round on conversion: X = 16777210 with Width = 7 has its right edge at
// 16777217, which becomes 16777216, so x = 16777216 is outside here but inside for ContainsXY.
bool IntRect::ContainsXYFloat(float x, float y) const noexcept {
    return static_cast<float>(X) <= x && x < static_cast<float>(Right()) && static_cast<float>(Y) <= y &&
           y < static_cast<float>(Bottom());
}

bool IntRect::ContainsPoint(IntPoint2 point) const noexcept {
    return ContainsXY(point.X, point.Y);
}

void IntRect::ContainsPointRef(const IntPoint2& point, bool& result) const noexcept {
    result = ContainsXY(point.X, point.Y);
}

bool IntRect::ContainsVec(Vec2f vector) const noexcept {
    return ContainsXYFloat(vector.X, vector.Y);
}

void IntRect::ContainsVecRef(const Vec2f& vector, bool& result) const noexcept {
    result = ContainsXYFloat(vector.X, vector.Y);
}

// Far edges may coincide, so a rectangle contains itself, and (0, 0, 10, 10) contains (10, 10, 0,
// 0) although it does not contain the point (10, 10).
bool IntRect::ContainsRect(const IntRect& rect) const noexcept {
    return X <= rect.X && rect.Right() <= Right() && Y <= rect.Y && rect.Bottom() <= Bottom();
}

void IntRect::ContainsRectRef(const IntRect& rect, bool& result) const noexcept {
    result = ContainsRect(rect);
}

// Only edges are compared, so a zero-sized rectangle strictly inside another counts: (5, 5, 0, 0)
// intersects (0, 0, 10, 10).
bool IntRect::Intersects(const IntRect& rect) const noexcept {
    return rect.X < Right() && X < rect.Right() && rect.Y < Bottom() && Y < rect.Bottom();
}

void IntRect::IntersectsRef(const IntRect& rect, bool& result) const noexcept {
    result = Intersects(rect);
}

IntRect IntRect::Intersection(const IntRect& a, const IntRect& b) noexcept {
    IntRect result;
    IntersectionRef(a, b, result);
    return result;
}

void IntRect::IntersectionRef(const IntRect& a, const IntRect& b, IntRect& result) noexcept {
    if (!a.Intersects(b)) {
        result = IntRect{};
        return;
    }
    // Everything is read before the output is written, since it may alias a or b.
    const std::int32_t left = std::max(a.X, b.X);
    const std::int32_t top = std::max(a.Y, b.Y);
    // For (0, 0, 10, 10) and (6, 4, 10, 10) the edges are 6, 4, 10 and 10, giving (6, 4, 4, 6).
    const std::int32_t right = std::min(a.Right(), b.Right());
    const std::int32_t bottom = std::min(a.Bottom(), b.Bottom());
    result = IntRect{left, top, WrapSubtract(right, left), WrapSubtract(bottom, top)};
}

IntRect IntRect::Union(const IntRect& a, const IntRect& b) noexcept {
    IntRect result;
    UnionRef(a, b, result);
    return result;
}

void IntRect::UnionRef(const IntRect& a, const IntRect& b, IntRect& result) noexcept {
    // All four edges are held in locals before the write, so the output may be one of the inputs
    // here as well.
    const std::int32_t x = std::min(a.X, b.X);
    const std::int32_t y = std::min(a.Y, b.Y);
    const std::int32_t right = std::max(a.Right(), b.Right());
    const std::int32_t bottom = std::max(a.Bottom(), b.Bottom());
    result = IntRect{x, y, WrapSubtract(right, x), WrapSubtract(bottom, y)};
}

// The extent changes by twice the amount so that the centre stays put: (10, 10, 20, 20) inflated
// by (3, -2) becomes (7, 12, 26, 16). Shrinking past zero leaves a negative extent.
void IntRect::Inflate(std::int32_t horizontal, std::int32_t vertical) noexcept {
    X = WrapSubtract(X, horizontal);
    Y = WrapSubtract(Y, vertical);
    Width = WrapAdd(Width, WrapMultiply(2, horizontal));
    Height = WrapAdd(Height, WrapMultiply(2, vertical));
}

// Truncation comes before doubling, so 1.9 widens by 2, not 3.
void IntRect::InflateFloat(float horizontal, float vertical) noexcept {
    Inflate(TruncateTo<std::int32_t>(horizontal), TruncateTo<std::int32_t>(vertical));
}

void IntRect::Offset(std::int32_t dx, std::int32_t dy) noexcept {
    X = WrapAdd(X, dx);
    Y = WrapAdd(Y, dy);
}

// Fractions are dropped on each call and not carried over, so repeated moves of 0.6 leave the
// rectangle in place.
void IntRect::OffsetFloat(float dx, float dy) noexcept {
    Offset(TruncateTo<std::int32_t>(dx), TruncateTo<std::int32_t>(dy));
}

void IntRect::OffsetPoint(IntPoint2 amount) noexcept {
    Offset(amount.X, amount.Y);
}

void IntRect::OffsetVec(Vec2f amount) noexcept {
    OffsetFloat(amount.X, amount.Y);
}

}  // namespace fw
