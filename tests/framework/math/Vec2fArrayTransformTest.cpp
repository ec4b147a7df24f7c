/*
 * Checks the calls that transform a whole array of Vec2f, or a range of one, by a matrix or a
 * quaternion. The fixture supplies four known points and a destination filled with a marker value,
 * so a test can see both what was written and what was left alone. Results are compared with the
 * single-value calls bit for bit, or with small translations worked out by hand. The other tests
 * fix the error contract: which exception a missing array, an overlong range or a negative start
 * raises, and that the destination keeps its markers when a call fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/Matrix4.h"
#include "framework/math/QuaternionValue.h"
#include "framework/math/Vec2f.h"
#include "tests/framework/math/VectorTestSupport.h"

namespace fw {
namespace {

using testing::SameBits;

constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
// Marker for a slot no call has written. The translated points expected here are small positive
// numbers, so none of them can be mistaken for it.
const Vec2f Untouched{-999, -999};

// GoogleTest builds a new fixture object for each test, so a test may overwrite source or
// destination without affecting the next one.
class Vec2fArrayTransform : public ::testing::Test {
protected:
    std::vector<Vec2f> source{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    std::vector<Vec2f> destination = std::vector<Vec2f>(4, Untouched);
    // Adds 10 to X and 20 to Y, so (3, 4) becomes (13, 24) and the source element behind a result
    // can be read off its digits.
    const Matrix4 translate = testing::TranslationMatrix(10, 20, 0);

    // Compares bit patterns with the marker over the whole destination, so even a partial write
    // before an exception is noticed.
    bool NothingWritten() const {
        for (const Vec2f& v : destination) {
            if (!SameBits(v, Untouched)) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(Vec2fArrayTransform, RangeWritesEachElementAtItsOffset) {
    // Reads from index 1 and writes from index 2 for two elements: (3, 4) lands in slot 2 as (13,
    // 24) and (5, 6) in slot 3 as (15, 26).
    Vec2f::TransformArrayRange(source, 1, translate, destination, 2, 2);
    EXPECT_EQ(destination[0], Untouched);
    EXPECT_EQ(destination[1], Untouched);
    EXPECT_EQ(destination[2], Vec2f(13, 24));
    EXPECT_EQ(destination[3], Vec2f(15, 26));
}

TEST_F(Vec2fArrayTransform, EveryFormEqualsItsSingleValueForm) {
    const Matrix4 m = testing::MixedMatrix();
    const QuaternionValue q = testing::MixedQuaternion();
    std::vector<Vec2f> out(4);
    Vec2f::TransformArray(source, m, out);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec2f::Transform(source[i], m))) << i;
    }
    Vec2f::TransformNormalArray(source, m, out);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec2f::TransformNormal(source[i], m))) << i;
    }
    Vec2f::TransformArrayByQuaternion(source, q, out);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(SameBits(out[i], Vec2f::TransformByQuaternion(source[i], q))) << i;
    }
    // Slot 3 still holds the quaternion result from the call above, so the check passes only if
    // this range call really replaces it. The last slot also shows that the range reaches its end.
    Vec2f::TransformNormalArrayRange(source, 0, m, out, 0, 4);
    EXPECT_TRUE(SameBits(out[3], Vec2f::TransformNormal(source[3], m)));
    Vec2f::TransformArrayRangeByQuaternion(source, 0, q, out, 0, 4);
    EXPECT_TRUE(SameBits(out[3], Vec2f::TransformByQuaternion(source[3], q)));
}

TEST_F(Vec2fArrayTransform, OverlappingInPlaceRangeSeesEarlierResults) {
    // Source and destination are one array, the destination one element ahead: element 1 is
    // overwritten before it is read, so each element carries the translation of all before it.
    Vec2f::TransformArrayRange(source, 0, translate, source, 1, 3);
    // Slot 0 lies before the written range and keeps (1, 2). From there 10 and 20 are added once
    // per step: (11, 22), (21, 42), (31, 62).
    EXPECT_EQ(source[0], Vec2f(1, 2));
    EXPECT_EQ(source[1], Vec2f(11, 22));
    EXPECT_EQ(source[2], Vec2f(21, 42));
    EXPECT_EQ(source[3], Vec2f(31, 62));
}

TEST_F(Vec2fArrayTransform, ZeroOrNegativeLengthWritesNothing) {
    Vec2f::TransformArrayRange(source, 0, translate, destination, 0, 0);
    // A negative length counts as nothing to do as long as start plus length stays within the
    // array; here 0 + -3 is -3.
    Vec2f::TransformArrayRange(source, 0, translate, destination, 0, -3);
    // A negative start is accepted when the length is 0, because no element is reached. With a
    // positive length the same kind of start raises IndexOutOfRangeError.
    Vec2f::TransformArrayRange(source, -5, translate, destination, -5, 0);
    EXPECT_TRUE(NothingWritten());
}

TEST_F(Vec2fArrayTransform, MissingArraysRaiseArgumentNullError) {
    // std::nullopt stands for an array that is not there, which is a different case from an array
    // with no elements.
    EXPECT_THROW(Vec2f::TransformArrayRange(std::nullopt, 0, translate, destination, 0, 1), ArgumentNullError);
    EXPECT_THROW(Vec2f::TransformArrayRange(source, 0, translate, std::nullopt, 0, 1), ArgumentNullError);
    // The missing source is reported first, even with a bad range.
    EXPECT_THROW(Vec2f::TransformArrayRange(std::nullopt, 0, translate, std::nullopt, 9, 9), ArgumentNullError);
    EXPECT_THROW(Vec2f::TransformArray(std::nullopt, translate, destination), ArgumentNullError);
    EXPECT_THROW(Vec2f::TransformNormalArray(source, translate, std::nullopt), ArgumentNullError);
    EXPECT_THROW(Vec2f::TransformArrayByQuaternion(source, testing::MakeQuaternion(0, 0, 0, 1), std::nullopt),
                 ArgumentNullError);
    EXPECT_TRUE(NothingWritten());
}

TEST_F(Vec2fArrayTransform, RangesPastTheEndRaiseArgumentErrorAndWriteNothing) {
    struct Case {
        std::int32_t sourceIndex, destinationIndex, length;
    };
    // Each sum of start and length is measured against the four elements on its own side. The last
    // row gives 6 + -1 = 5, still more than 4, so a negative length does not excuse it.
    const Case cases[] = {
        {2, 0, 3},        // source of 4 from index 2 holds only 2
        {0, 2, 3},        // destination too short
        {0, 1, 4},        // destination one short
        {Max32, 0, 1},    // index + length passes the 32-bit range: must not wrap to a negative sum
        {0, Max32, 1},
        {1, 1, Max32},
        {6, 0, -1},       // start beyond the end with a negative length
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Vec2f::TransformArrayRange(source, c.sourceIndex, translate, destination, c.destinationIndex,
                                                c.length),
                     ArgumentError)
            << c.sourceIndex << " " << c.destinationIndex << " " << c.length;
        // Checked after each case, since a loop that wrote the elements that fit and then failed
        // would leave some markers overwritten.
        EXPECT_TRUE(NothingWritten());
    }
    // The whole-array forms take their length from the source: four elements do not fit into
    // three, and the first three must not be filled either.
    std::vector<Vec2f> shortDestination(3, Untouched);
    EXPECT_THROW(Vec2f::TransformArray(source, translate, shortDestination), ArgumentError);
    EXPECT_THROW(Vec2f::TransformNormalArray(source, translate, shortDestination), ArgumentError);
    EXPECT_THROW(Vec2f::TransformArrayByQuaternion(source, testing::MakeQuaternion(0, 0, 0, 1), shortDestination),
                 ArgumentError);
    for (const Vec2f& v : shortDestination) {
        EXPECT_TRUE(SameBits(v, Untouched));
    }
}

TEST_F(Vec2fArrayTransform, NegativeStartIndexRaisesIndexOutOfRangeBeforeWriting) {
    // -1 + 2 is 1, which is within the array, so the range check has no objection and the negative
    // index itself is what gets reported, with another exception type.
    EXPECT_THROW(Vec2f::TransformArrayRange(source, -1, translate, destination, 0, 2), IndexOutOfRangeError);
    EXPECT_THROW(Vec2f::TransformArrayRange(source, 0, translate, destination, -1, 2), IndexOutOfRangeError);
    EXPECT_THROW(Vec2f::TransformNormalArrayRange(source, -2, translate, destination, 0, 3), IndexOutOfRangeError);
    EXPECT_TRUE(NothingWritten());
}

TEST_F(Vec2fArrayTransform, EmptyArraysArePresentNotMissing) {
    std::vector<Vec2f> emptySource;
    std::vector<Vec2f> emptyDestination;
    EXPECT_NO_THROW(Vec2f::TransformArray(emptySource, translate, emptyDestination));
    EXPECT_NO_THROW(Vec2f::TransformArrayRange(emptySource, 0, translate, emptyDestination, 0, 0));
    // A default span has a null data pointer and size 0, yet it counts as present. Testing the
    // pointer to detect a missing array would break this.
    EXPECT_NO_THROW(Vec2f::TransformArray(std::span<const Vec2f>(), translate, std::span<Vec2f>()));
}

}  // namespace
}  // namespace fw
