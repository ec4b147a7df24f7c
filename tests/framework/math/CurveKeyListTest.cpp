/*
 * Exercises a list of shared keyframes that keeps itself sorted by position while keys are added,
 * replaced, removed, copied out and cloned. The tests build keys through one small helper and
 * mostly compare the enumerated key addresses with an expected sequence, so they check which
 * object sits where and not just its numbers. NaN positions, ties, bad indexes, null keys and
 * short copy targets are covered, and the state is read back after rejected calls to show that
 * nothing changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/CurveKeyList.h"

namespace {

using fw::CurveKeyframe;
using fw::CurveKeyList;
using KeyRef = std::shared_ptr<CurveKeyframe>;

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

KeyRef Key(float position, float value = 0.0f) {
    return std::make_shared<CurveKeyframe>(position, value);
}

// Collects raw addresses so that expectations compare identity; two keys with equal position and
// value would otherwise look the same. The pointers own nothing and hold good only while some
// shared pointer keeps each key alive.
std::vector<const CurveKeyframe*> Order(const CurveKeyList& list) {
    std::vector<const CurveKeyframe*> order;
    for (const KeyRef& key : list.Enumerate()) {
        order.push_back(key.get());
    }
    return order;
}

// Comparing neighbours is enough because the ordering is transitive. Ties pass here, so their
// relative order has to be checked through Order.
void ExpectSorted(const CurveKeyList& list) {
    for (std::int32_t i = 1; i < list.Count(); ++i) {
        EXPECT_LE(list.Get(i - 1)->CompareTo(*list.Get(i)), 0) << "keys " << i - 1 << " and " << i;
    }
}

TEST(CurveKeyList, AddKeepsPositionOrderAndInsertionOrderOfTies) {
    CurveKeyList list;
    const KeyRef a = Key(1.0f);
    const KeyRef b = Key(1.0f);
    const KeyRef c = Key(0.5f);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    EXPECT_EQ(Order(list), (std::vector<const CurveKeyframe*>{c.get(), a.get(), b.get()}));

    EXPECT_THROW(list.Add(nullptr), fw::ArgumentNullError);
    EXPECT_EQ(list.Count(), 3);
}

TEST(CurveKeyList, NanPositionsSortLastAndKeepTheListOrdered) {
    CurveKeyList list;
    const KeyRef firstNan = Key(Nan);
    const KeyRef secondNan = Key(Nan);
    const KeyRef high = Key(Inf);
    const KeyRef mid = Key(2.0f);
    const KeyRef low = Key(-1.0f);
    const KeyRef zero = Key(0.0f);
    const KeyRef negativeZero = Key(-0.0f);
    // A NaN goes in first, so later keys must be placed against it. Plain float comparisons with
    // NaN are false in both directions, which could misplace a key, hence the sort check after
    // each Add.
    for (const KeyRef& key : {firstNan, mid, secondNan, high, low, zero, negativeZero}) {
        list.Add(key);
        ExpectSorted(list);
    }
    // 0.0 and -0.0 compare as equal, so they stay in the order they were added, as do the two NaN
    // keys.
    EXPECT_EQ(Order(list), (std::vector<const CurveKeyframe*>{low.get(), zero.get(), negativeZero.get(), mid.get(),
                                                                high.get(), firstNan.get(), secondNan.get()}));

    EXPECT_LT(Key(Inf)->CompareTo(*Key(Nan)), 0);
    EXPECT_GT(Key(Nan)->CompareTo(*Key(-Inf)), 0);
    EXPECT_EQ(Key(Nan)->CompareTo(*Key(Nan)), 0);
    EXPECT_EQ(Key(0.0f)->CompareTo(*Key(-0.0f)), 0);
}

TEST(CurveKeyList, SetReplacesInPlaceOrMovesTheNewKey) {
    CurveKeyList list;
    const KeyRef c = Key(0.5f);
    const KeyRef a = Key(1.0f);
    const KeyRef b = Key(1.0f);
    list.Add(a);
    list.Add(b);
    list.Add(c);

    const KeyRef replacement = Key(1.0f, 9.0f);
    list.Set(1, replacement);  // A's index, same position
    // Ties go in behind existing equals, so removing and re-adding would have put the replacement
    // after b. Finding it in front of b shows that its slot was reused.
    EXPECT_EQ(Order(list), (std::vector<const CurveKeyframe*>{c.get(), replacement.get(), b.get()}));

    const KeyRef early = Key(0.0f);
    list.Set(2, early);  // B's index, earlier position: removed and inserted in order
    EXPECT_EQ(Order(list), (std::vector<const CurveKeyframe*>{early.get(), c.get(), replacement.get()}));

    const KeyRef late = Key(5.0f);
    list.Set(0, late);
    EXPECT_EQ(Order(list), (std::vector<const CurveKeyframe*>{c.get(), replacement.get(), late.get()}));
}

TEST(CurveKeyList, BadIndexesAndNullKeysLeaveTheListUnchanged) {
    CurveKeyList list;
    const KeyRef a = Key(1.0f);
    const KeyRef b = Key(2.0f);
    list.Add(a);
    list.Add(b);
    const auto before = Order(list);

    EXPECT_THROW(list.Set(0, nullptr), fw::ArgumentNullError);
    // With two keys the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (const std::int32_t index : {-1, 2, 3, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_THROW(list.Set(index, Key(0.0f)), fw::IndexOutOfRangeError) << index;
        EXPECT_THROW(list.Get(index), fw::IndexOutOfRangeError) << index;
        EXPECT_THROW(list.RemoveAt(index), fw::IndexOutOfRangeError) << index;
    }
    EXPECT_EQ(Order(list), before);
}

TEST(CurveKeyList, SearchMatchesKeysByValue) {
    CurveKeyList list;
    list.Add(Key(1.0f, 2.0f));
    list.Add(Key(3.0f, 4.0f));
    list.Add(Key(3.0f, 4.0f));

    const KeyRef lookalike = Key(3.0f, 4.0f);
    EXPECT_TRUE(list.Contains(lookalike.get()));
    // Indexes 1 and 2 both hold a matching key; the first match is the one returned.
    EXPECT_EQ(list.IndexOf(lookalike.get()), 1);
    EXPECT_EQ(list.IndexOf(Key(3.0f, 5.0f).get()), -1);
    EXPECT_FALSE(list.Contains(nullptr));

    // Each call takes out a single match, so the count goes 3, 2, 1 and the third call finds
    // nothing.
    EXPECT_TRUE(list.Remove(lookalike.get()));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Remove(lookalike.get()));
    EXPECT_FALSE(list.Remove(lookalike.get()));
    EXPECT_EQ(list.Count(), 1);

    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 0);
    list.Add(Key(1.0f));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.IsReadOnly());
}

TEST(CurveKeyList, CopyToChecksBeforeWriting) {
    CurveKeyList list;
    const KeyRef a = Key(1.0f);
    const KeyRef b = Key(2.0f);
    list.Add(a);
    list.Add(b);

    std::array<KeyRef, 3> target{};
    const std::span<KeyRef> span(target);
    EXPECT_THROW(list.CopyTo(std::nullopt, 0), fw::ArgumentNullError);
    EXPECT_THROW(list.CopyTo(span, -1), fw::ArgumentOutOfRangeError);
    // Start 2 leaves one slot for two keys. A start past the end, such as 7, gives the same error,
    // while a negative start gives the range error.
    EXPECT_THROW(list.CopyTo(span, 2), fw::ArgumentError);
    EXPECT_THROW(list.CopyTo(span, 7), fw::ArgumentError);
    EXPECT_EQ(target, (std::array<KeyRef, 3>{}));

    // Start 1 plus two keys fills the three slots exactly, and slot 0 keeps its null.
    list.CopyTo(span, 1);
    EXPECT_EQ(target, (std::array<KeyRef, 3>{nullptr, a, b}));
}

TEST(CurveKeyList, CloneHoldsTheSameKeyObjects) {
    CurveKeyList list;
    list.Add(Key(1.0f));
    list.Add(Key(0.0f));
    CurveKeyList clone = list.Clone();
    // Equal addresses show that the keys are shared, while the removal below shows that each list
    // has its own sequence.
    EXPECT_EQ(Order(clone), Order(list));
    clone.RemoveAt(0);
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
