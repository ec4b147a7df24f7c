/*
 * Checks an integer rectangle stored as a corner plus width and height, with its far edges
 * computed by wrapping addition. Containment is half-open, and intersection, union and moves are
 * all built on those edges. Several operations come in a returning form and a form that writes to
 * a reference, and the tests run both on the same data so that they cannot drift apart. Float
 * overloads are tested for truncation, NaN and values outside the integer range.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"

namespace {

using fw::IntPoint2;
using fw::IntRect;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

fw::Vec2f V(float x, float y) {
    fw::Vec2f v;
    v.X = x;
    v.Y = y;
    return v;
}

std::int32_t ReferenceHash(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    // This is the chained formula multiplied out: 12167 is 23^3, 529 is 23^2, and 4757297 is 17 *
    // 23^4. For 32-bit fields the sum stays far within 64 bits.
    const std::int64_t wide = 12167 * x + 529 * y + 23 * width + height + 4757297;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

TEST(IntRect, FieldsAccessorsAndConstructors) {
    const IntRect rect(2, 3, 10, 20);
    EXPECT_EQ(rect.Left(), 2);
    EXPECT_EQ(rect.Top(), 3);
    EXPECT_EQ(rect.Right(), 12);
    EXPECT_EQ(rect.Bottom(), 23);
    EXPECT_EQ(rect.Location(), IntPoint2(2, 3));
    EXPECT_EQ(rect.Size(), IntPoint2(10, 20));
    EXPECT_EQ(IntRect(IntPoint2(2, 3), IntPoint2(10, 20)), rect);
    EXPECT_EQ(IntRect{}, IntRect::Empty);

    IntRect moved = rect;
    moved.SetLocation(IntPoint2(-1, -2));
    moved.SetSize(IntPoint2(4, 5));
    EXPECT_EQ(moved, IntRect(-1, -2, 4, 5));

    std::int32_t x = 0, y = 0, width = 0, height = 0;
    rect.Deconstruct(x, y, width, height);
    EXPECT_EQ(IntRect(x, y, width, height), rect);
}

TEST(IntRect, FarEdgesWrapAround) {
    // Max + 1 wraps to Min, and Min - 1 wraps to Max.
    EXPECT_EQ(IntRect(Max, 0, 1, 0).Right(), Min);
    EXPECT_EQ(IntRect(0, Min, 0, -1).Bottom(), Max);
}

TEST(IntRect, IsEmptyOnlyForAllZeroFields) {
    EXPECT_TRUE(IntRect(0, 0, 0, 0).IsEmpty());
    // A rectangle without area but with a nonzero corner is not empty, so IsEmpty cannot stand in
    // for an area check.
    EXPECT_FALSE(IntRect(5, 5, 0, 0).IsEmpty());
    EXPECT_FALSE(IntRect(0, 0, 0, 1).IsEmpty());
}

TEST(IntRect, CenterHalvesTowardZero) {
    // -3 / 2 gives -1 and 5 / 2 gives 2; the halves are truncated before they are added to the
    // corner.
    EXPECT_EQ(IntRect(0, 0, -3, 5).Center(), IntPoint2(-1, 2));
    EXPECT_EQ(IntRect(1, 1, 3, 3).Center(), IntPoint2(2, 2));
    // X is Max + 1073741823 = 3221225470, which wraps to -1073741826. Y is Min - 1073741824, which
    // wraps to 1073741824.
    EXPECT_EQ(IntRect(Max, Min, Max, Min).Center(), IntPoint2(-1073741826, 1073741824));
}

struct PointCase {
    std::int32_t x;
    std::int32_t y;
    bool inside;
};

TEST(IntRect, ContainsPointsHalfOpen) {
    // The rectangle spans 10 up to but not including 30 on both axes, so 29 is the last whole
    // coordinate inside.
    const IntRect rect(10, 10, 20, 20);
    const PointCase cases[] = {
        {10, 10, true}, {29, 29, true}, {29, 10, true},  {30, 10, false},
        {10, 30, false}, {9, 15, false}, {15, 9, false}, {30, 30, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const IntPoint2 point(c.x, c.y);
        EXPECT_EQ(rect.ContainsXY(c.x, c.y), c.inside);
        EXPECT_EQ(rect.ContainsPoint(point), c.inside);
        // Starting from the wrong answer makes the check fail if the call leaves the output
        // unwritten.
        bool result = !c.inside;
        rect.ContainsPointRef(point, result);
        EXPECT_EQ(result, c.inside);
        // Whole coordinates give the same answers through the float forms.
        const auto fx = static_cast<float>(c.x);
        const auto fy = static_cast<float>(c.y);
        EXPECT_EQ(rect.ContainsXYFloat(fx, fy), c.inside);
        EXPECT_EQ(rect.ContainsVec(V(fx, fy)), c.inside);
        result = !c.inside;
        rect.ContainsVecRef(V(fx, fy), result);
        EXPECT_EQ(result, c.inside);
    }
}

TEST(IntRect, ContainsFloatCoordinatesAndNeverNaN) {
    const IntRect rect(10, 10, 20, 20);
    EXPECT_TRUE(rect.ContainsXYFloat(29.999f, 29.999f));
    EXPECT_FALSE(rect.ContainsXYFloat(30.0f, 15.0f));
    EXPECT_FALSE(rect.ContainsXYFloat(9.999f, 15.0f));
    // A point is inside only if its comparisons with the edges hold, and comparisons with NaN do
    // not. NaN is tried on each axis alone so that neither can be skipped.
    EXPECT_FALSE(rect.ContainsXYFloat(Nan, 15.0f));
    EXPECT_FALSE(rect.ContainsXYFloat(15.0f, Nan));
    EXPECT_FALSE(rect.ContainsVec(V(Nan, Nan)));
    EXPECT_FALSE(rect.ContainsXYFloat(Inf, 15.0f));
    EXPECT_FALSE(rect.ContainsXYFloat(-Inf, 15.0f));
    // The far edge is summed in integers before it becomes a float: here it wraps negative.
    EXPECT_FALSE(IntRect(Max, 0, 1, 1).ContainsXYFloat(2147483647.0f, 0.5f));
}

TEST(IntRect, EmptyOrNegativeExtentContainsNothing) {
    // With width -3 the span runs from 5 to 2, and no x is both at least 5 and below 2. The edges
    // are not swapped to make a valid span.
    for (const IntRect& rect : {IntRect(0, 0, 0, 10), IntRect(0, 0, 10, 0), IntRect(5, 5, -3, 4)}) {
        SCOPED_TRACE(rect.ToString());
        for (std::int32_t i = -5; i < 10; ++i) {
            EXPECT_FALSE(rect.ContainsXY(i, i));
            EXPECT_FALSE(rect.ContainsXY(i, 0));
            EXPECT_FALSE(rect.ContainsXY(0, i));
        }
    }
}

TEST(IntRect, ContainsRect) {
    const IntRect outer(0, 0, 10, 10);
    struct Case {
        IntRect inner;
        bool contained;
    };
    // The first row is a zero-size rectangle on the far corner. It is contained because its edges
    // at 10 do not pass the outer edges at 10, although the point (10, 10) itself lies outside.
    const Case cases[] = {
        {IntRect(10, 10, 0, 0), true}, {outer, true},  {IntRect(2, 2, 3, 3), true},
        {IntRect(5, 5, 10, 10), false}, {IntRect(-1, 0, 5, 5), false}, {IntRect(0, 0, 11, 10), false},
        {IntRect(0, 0, 10, 11), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner.ToString());
        EXPECT_EQ(outer.ContainsRect(c.inner), c.contained);
        bool result = !c.contained;
        outer.ContainsRectRef(c.inner, result);
        EXPECT_EQ(result, c.contained);
    }
}

TEST(IntRect, IntersectionAndOverlap) {
    struct Case {
        IntRect a;
        IntRect b;
        IntRect overlap;
    };
    // An overlap runs from the larger near edge to the smaller far edge. In the fourth row Y runs
    // from max(0, -3) = 0 to min(10, 27) = 10, giving height 10.
    const Case cases[] = {
        {IntRect(0, 0, 10, 10), IntRect(5, 5, 10, 10), IntRect(5, 5, 5, 5)},
        {IntRect(0, 0, 10, 10), IntRect(10, 0, 5, 5), IntRect(0, 0, 0, 0)},  // touching edges
        {IntRect(0, 0, 10, 10), IntRect(0, 10, 5, 5), IntRect(0, 0, 0, 0)},
        {IntRect(0, 0, 10, 10), IntRect(2, -3, 4, 30), IntRect(2, 0, 4, 10)},
        {IntRect(-5, -5, 3, 3), IntRect(1, 1, 3, 3), IntRect(0, 0, 0, 0)},
        // A zero-width rectangle strictly inside still counts: the test compares edges only.
        {IntRect(0, 0, 10, 10), IntRect(3, 3, 0, 5), IntRect(3, 3, 0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " " + c.b.ToString());
        // Rows without overlap expect exactly Empty. The zero-width row expects (3, 3, 0, 5),
        // which differs from Empty and so counts as overlapping.
        const bool overlaps = c.overlap != IntRect::Empty;
        EXPECT_EQ(c.a.Intersects(c.b), overlaps);
        EXPECT_EQ(c.b.Intersects(c.a), overlaps);
        bool result = !overlaps;
        c.a.IntersectsRef(c.b, result);
        EXPECT_EQ(result, overlaps);
        EXPECT_EQ(IntRect::Intersection(c.a, c.b), c.overlap);
        EXPECT_EQ(IntRect::Intersection(c.b, c.a), c.overlap);
        // The nonzero start value shows that the output is reset to Empty when nothing overlaps.
        IntRect out(9, 9, 9, 9);
        IntRect::IntersectionRef(c.a, c.b, out);
        EXPECT_EQ(out, c.overlap);
    }
}

TEST(IntRect, UnionSpansBothAndEmptyPullsInTheOrigin) {
    // Empty is treated as a rectangle at (0, 0), so the result runs from min(5, 0) = 0 to max(6,
    // 0) = 6 on both axes.
    EXPECT_EQ(IntRect::Union(IntRect(5, 5, 1, 1), IntRect::Empty), IntRect(0, 0, 6, 6));
    EXPECT_EQ(IntRect::Union(IntRect(0, 0, 10, 10), IntRect(5, 5, 10, 10)), IntRect(0, 0, 15, 15));
    // X runs from -4 to max(-2, 4) = 4 and Y from -1 to max(4, 0) = 4, hence the size 8 by 5.
    EXPECT_EQ(IntRect::Union(IntRect(-4, 2, 2, 2), IntRect(3, -1, 1, 1)), IntRect(-4, -1, 8, 5));
    IntRect out;
    IntRect::UnionRef(IntRect(1, 1, 1, 1), IntRect(8, 8, 2, 2), out);
    EXPECT_EQ(out, IntRect(1, 1, 9, 9));
}

TEST(IntRect, RefFormsAllowTheOutputToBeAnInput) {
    IntRect a(0, 0, 10, 10);
    IntRect b(5, 5, 10, 10);
    // The inputs must be fully read before the output is written. If X became 5 first, the right
    // edge of a would read as 15 instead of 10, and the width would come out as 10 instead of 5.
    IntRect::IntersectionRef(a, b, a);
    EXPECT_EQ(a, IntRect(5, 5, 5, 5));
    a = IntRect(0, 0, 10, 10);
    IntRect::IntersectionRef(a, b, b);
    EXPECT_EQ(b, IntRect(5, 5, 5, 5));
    a = IntRect(0, 0, 10, 10);
    b = IntRect(5, 5, 10, 10);
    IntRect::UnionRef(a, b, b);
    EXPECT_EQ(b, IntRect(0, 0, 15, 15));
    IntRect::UnionRef(a, a, a);
    EXPECT_EQ(a, IntRect(0, 0, 10, 10));
}

TEST(IntRect, InflateAndOffsetMoveInPlace) {
    IntRect rect(10, 10, 20, 20);
    // Inflating moves the corner out by the amount and grows the size by twice that: X 10 - 2,
    // width 20 + 4, Y 10 + 3, height 20 - 6.
    rect.Inflate(2, -3);
    EXPECT_EQ(rect, IntRect(8, 13, 24, 14));
    rect.Offset(-8, 7);
    EXPECT_EQ(rect, IntRect(0, 20, 24, 14));
    rect.OffsetPoint(IntPoint2(1, -1));
    EXPECT_EQ(rect, IntRect(1, 19, 24, 14));
}

TEST(IntRect, FloatMovesTruncateTowardZero) {
    IntRect rect(10, 10, 20, 20);
    // The amounts are truncated to 1 and -1 before being doubled. Doubling 1.9 first would give
    // 3.8 and a width of 23 instead of 22.
    rect.InflateFloat(1.9f, -1.9f);
    EXPECT_EQ(rect, IntRect(9, 11, 22, 18));
    rect.OffsetFloat(-2.7f, 3.99f);
    EXPECT_EQ(rect, IntRect(7, 14, 22, 18));
    rect.OffsetVec(V(0.5f, -1.5f));
    EXPECT_EQ(rect, IntRect(7, 13, 22, 18));
}

TEST(IntRect, FloatMovesAreDefinedForNaNAndHugeValues) {
    IntRect rect(1, 2, 3, 4);
    // NaN counts as a move of 0, so the rectangle stays put.
    rect.OffsetFloat(Nan, Nan);
    EXPECT_EQ(rect, IntRect(1, 2, 3, 4));
    rect.InflateFloat(Nan, Nan);
    EXPECT_EQ(rect, IntRect(1, 2, 3, 4));
    IntRect far(0, 0, 0, 0);
    // Values beyond the integer range are clamped to its nearest end, here Max and Min.
    far.OffsetVec(V(Inf, -1e20f));
    EXPECT_EQ(far, IntRect(Max, Min, 0, 0));
    IntRect grown(0, 0, 0, 0);
    grown.InflateFloat(Inf, -Inf);  // 2 * max and 2 * min wrap
    // X is 0 - Max. Negating Min wraps back to Min for Y, while 2 * Max wraps to -2 and 2 * Min
    // wraps to 0.
    EXPECT_EQ(grown, IntRect(-Max, Min, -2, 0));
}

TEST(IntRect, MovesWrapAround) {
    IntRect rect(Max, Min, Max, Min);
    rect.Offset(1, -1);
    EXPECT_EQ(rect, IntRect(Min, Max, Max, Min));
    rect.Inflate(Min, 1);
    // Min - Min is 0 for X, and doubling Min wraps to 0, so the width stays at Max.
    EXPECT_EQ(rect, IntRect(0, Max - 1, Max, Min + 2));
}

TEST(IntRect, EqualityComparesAllFourFields) {
    const IntRect rect(1, 2, 3, 4);
    EXPECT_TRUE(rect == IntRect(1, 2, 3, 4));
    EXPECT_TRUE(rect.Equals(IntRect(1, 2, 3, 4)));
    for (const IntRect& other : {IntRect(0, 2, 3, 4), IntRect(1, 0, 3, 4), IntRect(1, 2, 0, 4), IntRect(1, 2, 3, 0)}) {
        EXPECT_TRUE(rect != other);
        EXPECT_FALSE(rect == other);
        EXPECT_FALSE(rect.Equals(other));
    }
}

TEST(IntRect, EqualsObjectNeedsAnIntRect) {
    const IntRect rect(1, 2, 0, 0);
    EXPECT_TRUE(rect.EqualsObject(std::any(IntRect(1, 2, 0, 0))));
    EXPECT_FALSE(rect.EqualsObject(std::any(IntRect(1, 2, 0, 1))));
    // The point matches X and Y, and the rectangle's other fields are 0, so only the type tells
    // them apart.
    EXPECT_FALSE(rect.EqualsObject(std::any(IntPoint2(1, 2))));
    EXPECT_FALSE(rect.EqualsObject(std::any()));
}

TEST(IntRect, HashFollowsTheChainedFormulaWithWrapAround) {
    EXPECT_EQ(IntRect::Empty.GetHashCode(), 4757297);
    // 12167 + 2 * 529 + 3 * 23 + 4 is 13298, added to the 4757297 of the empty rectangle.
    EXPECT_EQ(IntRect(1, 2, 3, 4).GetHashCode(), 4770595);
    const IntRect cases[] = {IntRect(Max, Max, Max, Max), IntRect(Min, Min, Min, Min), IntRect(Min, Max, -1, 1),
                             IntRect(123456, -654321, 99999, -7)};
    for (const IntRect& rect : cases) {
        EXPECT_EQ(rect.GetHashCode(), ReferenceHash(rect.X, rect.Y, rect.Width, rect.Height)) << rect.ToString();
    }
}

TEST(IntRect, TextFormsShareThePointTexts) {
    EXPECT_EQ(IntRect(1, -2, 30, 40).ToString(), "{X:1 Y:-2 Width:30 Height:40}");
    EXPECT_EQ(IntRect(1, -2, 30, 40).DebugText(), "1 -2 30 40");
    const std::string point = IntPoint2(1, -2).ToString();
    const std::string rect = IntRect(1, -2, 30, 40).ToString();
    // Dropping the point's closing brace leaves "{X:1 Y:-2", which must open the rectangle's text
    // unchanged.
    EXPECT_EQ(rect.substr(0, point.size() - 1), point.substr(0, point.size() - 1));
    EXPECT_EQ(rect.back(), point.back());
}

}  // namespace
