/*
 * Checks a list whose Reset sets the count to zero but keeps the stored items, so that later
 * additions reuse their slots. Two extents follow from this: the active items, which indexing and
 * enumeration respect, and the whole store, which searching and copying cover. Enumerate and Store
 * expose one extent each, and comparing them shows what a reset left behind. Enumeration runs on a
 * cursor held by the list, so two loops over one list disturb each other.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/RecyclingList.h"

namespace {

using fw::RecyclingList;

// The list is taken by non-const reference because GetEnumerator resets the cursor it shares.
std::vector<std::string> Enumerate(RecyclingList<std::string>& list) {
    std::vector<std::string> seen;
    auto& enumerator = list.GetEnumerator();
    while (enumerator.MoveNext()) {
        seen.push_back(enumerator.Current());
    }
    enumerator.Dispose();
    return seen;
}

// The size has to cover recycled slots as well as active ones; CopyTo throws if the target is too
// small for the store.
std::vector<std::string> Store(const RecyclingList<std::string>& list, std::size_t size) {
    std::vector<std::string> copy(size);
    list.CopyTo(std::span<std::string>(copy), 0);
    return copy;
}

TEST(RecyclingList, AddAfterResetOverwritesSlotsInOrder) {
    RecyclingList<std::string> list;
    list.Add("a");
    list.Add("b");
    list.Add("c");
    list.Reset();
    list.Add("d");

    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0), "d");
    // Slot 1 still holds "b", yet it is out of range because only one item is active.
    EXPECT_THROW(list.GetItem(1), fw::IndexOutOfRangeError);
    EXPECT_EQ(Store(list, 3), (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(Enumerate(list), std::vector<std::string>{"d"});

    // Filling past the old size appends again.
    list.Add("e");
    list.Add("f");
    list.Add("g");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(Store(list, 4), (std::vector<std::string>{"d", "e", "f", "g"}));
}

TEST(RecyclingList, TakeRecycledHandsBackStoredItemsThenTheEmptyItem) {
    RecyclingList<std::shared_ptr<int>> list;
    const auto a = std::make_shared<int>(1);
    const auto b = std::make_shared<int>(2);
    list.Add(a);
    list.Add(b);
    list.Reset();

    EXPECT_EQ(list.TakeRecycled(), a);  // the same objects, ready for reuse
    EXPECT_EQ(list.TakeRecycled(), b);
    // With both slots handed out the call yields an empty pointer and adds nothing, so the count
    // stays at 2. A caller then has to create an object and Add it.
    EXPECT_EQ(list.TakeRecycled(), nullptr);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1), b);

    // Unlike Reset, Clear drops the stored items, so nothing is left to recycle or find.
    list.Clear();
    EXPECT_EQ(list.TakeRecycled(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains(a));
}

TEST(RecyclingList, RecycledItemsStayVisibleToSearchAndCopyOnly) {
    RecyclingList<std::string> list;
    list.Add("a");
    list.Add("b");
    list.Reset();

    EXPECT_TRUE(list.Contains("a"));
    EXPECT_EQ(list.IndexOf("a"), 0);
    // The index refers to the store and may lie at or beyond Count, where GetItem would reject it.
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("z"), -1);
    EXPECT_TRUE(Enumerate(list).empty());
    EXPECT_EQ(Store(list, 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(list.IsReadOnly());
}

TEST(RecyclingList, IndexerRejectsEveryIndexOutsideTheActiveItems) {
    RecyclingList<int> list;
    list.Add(10);
    list.Add(20);
    list.Add(30);
    list.Reset();
    list.Add(40);

    // Indices 1 and 2 still hold 20 and 30 but are inactive, 3 lies past the store, and the rest
    // are negative.
    for (const std::int32_t index : {-1, 1, 2, 3, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_THROW(list.GetItem(index), fw::IndexOutOfRangeError) << index;
        EXPECT_THROW(list.SetItem(index, 99), fw::IndexOutOfRangeError) << index;
    }
    EXPECT_EQ(list.IndexOf(99), -1);  // the failed writes left the store alone

    list.SetItem(0, 41);
    EXPECT_EQ(list.GetItem(0), 41);
}

TEST(RecyclingList, CopyToChecksBeforeWriting) {
    RecyclingList<int> list;
    list.Add(1);
    list.Add(2);

    // The sevens reveal a partial write: after four rejected calls none may have changed. Start
    // index 2 leaves room for one item out of two, and 4 lies beyond the end.
    std::array<int, 3> target{7, 7, 7};
    const std::span<int> span(target);
    EXPECT_THROW(list.CopyTo(std::nullopt, 0), fw::ArgumentNullError);
    EXPECT_THROW(list.CopyTo(span, -1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(list.CopyTo(span, 2), fw::ArgumentError);
    EXPECT_THROW(list.CopyTo(span, 4), fw::ArgumentError);
    EXPECT_EQ(target, (std::array<int, 3>{7, 7, 7}));

    list.CopyTo(span, 1);
    EXPECT_EQ(target, (std::array<int, 3>{7, 1, 2}));
}

TEST(RecyclingList, RemoveIsNotOffered) {
    RecyclingList<int> list;
    list.Add(1);
    // It throws even though the item is present, and leaves the list as it was.
    EXPECT_THROW(list.Remove(1), fw::NotSupportedError);
    EXPECT_EQ(list.Count(), 1);
}

TEST(RecyclingList, EnumerationSharesOneCursor) {
    RecyclingList<std::string> list;
    list.Add("a");
    list.Add("b");

    auto& enumerator = list.GetEnumerator();
    EXPECT_THROW(enumerator.Current(), fw::InvalidOperationError);  // before the first MoveNext
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), "a");

    // A second enumeration restarts the cursor of the first.
    list.GetEnumerator();
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), "a");
    ASSERT_TRUE(enumerator.MoveNext());
    EXPECT_EQ(enumerator.Current(), "b");
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW(enumerator.Current(), fw::InvalidOperationError);  // past the store
}

}  // namespace
