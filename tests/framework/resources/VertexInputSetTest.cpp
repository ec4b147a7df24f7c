/*
 * Checks how sets of vertex layouts, each paired with an instance frequency, compare, hash and
 * refuse bad input. A set has a fixed number of slots and a count of slots in use, and only the
 * entries below the count take part in equality and hashing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/resources/VertexInputSet.h"
#include "framework/resources/VertexLayout.h"

namespace fw {
namespace {

using Elements = std::vector<VertexElementValue>;

TEST(VertexInputSet, EqualLayoutsAndFrequenciesMakeEqualSets) {
    const auto a = std::make_shared<VertexLayout>(Elements{{0, 2, 0, 0}});
    const auto sameAsA = std::make_shared<VertexLayout>(Elements{{0, 2, 0, 0}});
    const auto b = std::make_shared<VertexLayout>(Elements{{0, 3, 0, 0}});
    // With a count of 2 the third entries are ignored, so nullptr with 0 here equals a with 7 in
    // the next set.
    const VertexInputSet first({a, b, nullptr}, {0, 1, 0}, 2);
    const VertexInputSet second({sameAsA, b, a}, {0, 1, 7}, 2);  // beyond the count nothing counts
    const VertexInputSet otherFrequency({a, b}, {0, 2}, 2);
    const VertexInputSet otherLayout({b, b}, {0, 1}, 2);
    EXPECT_TRUE(VertexInputSet::AreEqual(&first, &second));
    EXPECT_EQ(first.GetHash(), second.GetHash());
    EXPECT_TRUE(VertexInputSet::NotEqual(&first, &otherFrequency));
    EXPECT_TRUE(VertexInputSet::NotEqual(&first, &otherLayout));
    EXPECT_FALSE(first.Equals(nullptr));
    EXPECT_TRUE(VertexInputSet::AreEqual(nullptr, nullptr));
    // An empty set hashes to 0 whatever its number of slots, in line with the equality of empty
    // sets of 4 and 2 below.
    EXPECT_EQ(VertexInputSet(4).GetHash(), 0);
    const VertexInputSet emptyOfTwo(2);
    EXPECT_TRUE(VertexInputSet(4).Equals(&emptyOfTwo));
}

TEST(VertexInputSet, RefusesMismatchedArraysAndSlotsOutside) {
    EXPECT_THROW(VertexInputSet(-1), ArgumentOutOfRangeError);
    // Both arrays must have the same length; in the next case they do, but the count of 2 exceeds
    // it.
    EXPECT_THROW(VertexInputSet({nullptr}, {0, 0}, 1), ArgumentError);
    EXPECT_THROW(VertexInputSet({nullptr}, {0}, 2), ArgumentError);
    const VertexInputSet set(3);
    // Indexes are checked against the three slots, so 3 is the first one refused.
    EXPECT_THROW(set.GetLayout(3), IndexOutOfRangeError);
    EXPECT_THROW(set.GetInstanceFrequency(-1), IndexOutOfRangeError);
    EXPECT_EQ(set.GetSlotCount(), 3);
    EXPECT_EQ(set.GetCount(), 0);
}

}  // namespace
}  // namespace fw
