/*
 * Writes small assets value by value and loads them to check the grid, optional and enum readers.
 * An asset names its readers first, then gives the one-based index of the root object's reader,
 * then the data. Grid cells, optional values and enum elements follow without an index of their
 * own. MemoryAssetSet either loads such an asset as a new object or rereads it into an existing
 * one.
 */
#include "framework/content/GridArrayReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ReaderInstances.h"
#include "framework/content/ReaderList.h"
#include "tests/support/MemoryAssetSet.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::MemoryAssetSet;
using IntGrid = std::shared_ptr<fw::AssetGrid<std::int32_t>>;

// The 16-bit base type decides the stored size: two bytes per value.
enum class TestShade : std::int16_t { Light = 1, Dark = 2 };

// The reader list is shared by the whole process, so call_once keeps a repeated call from offering
// the same readers twice.
void OfferTestEnum() {
    static std::once_flag once;
    std::call_once(once, [] {
        fw::ReaderInstances::OfferEnum<TestShade>(fw::ReaderList::Instance(), "TestShade", "tests");
        // The list reader is offered as well because the test loads an AssetList<TestShade>.
        fw::ReaderInstances::OfferList<TestShade>(fw::ReaderList::Instance());
    });
}

// Does not compare the number of values with the product of the lengths, which lets tests write
// grids that are cut short or impossible.
AssetWriter GridFile(const std::vector<std::int32_t>& lengths, const std::vector<std::int32_t>& values) {
    AssetWriter writer;
    writer.AddReader("GridArrayReader<Int32>");
    writer.AddReader("Int32ValueReader");
    // The 1 selects the first reader added, the grid reader; the dimension count follows it.
    writer.WriteVarInt(1).WriteInt32(static_cast<std::int32_t>(lengths.size()));
    for (const std::int32_t length : lengths) {
        writer.WriteInt32(length);
    }
    for (const std::int32_t value : values) {
        writer.WriteInt32(value);
    }
    return writer;
}

TEST(GridArrayReader, StoresElementsWithTheFirstDimensionFastest) {
    MemoryAssetSet set;
    const IntGrid grid = set.Load<IntGrid>(GridFile({2, 3}, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(grid->Rank(), 2);
    EXPECT_EQ(grid->At({0, 0}), 1);
    EXPECT_EQ(grid->At({1, 0}), 2);
    EXPECT_EQ(grid->At({0, 1}), 3);
    // With lengths {2, 3}, cell {x, y} is element x + 2y, so {1, 2} is element 5 and holds 6.
    EXPECT_EQ(grid->At({1, 2}), 6);
    // One zero length empties the grid (4 x 0 x 2 = 0), but the other lengths are kept.
    const IntGrid empty = set.Load<IntGrid>(GridFile({4, 0, 2}, {}));
    EXPECT_EQ(empty->TotalCount(), 0u);
    EXPECT_EQ(empty->Length(0), 4);
}

TEST(GridArrayReader, ReadsAOneDimensionalStreamAsAnArray) {
    MemoryAssetSet set;
    const auto array = set.Load<std::shared_ptr<fw::AssetArray<std::int32_t>>>(GridFile({3}, {4, 5, 6}));
    EXPECT_EQ(array->Elements(), (std::vector<std::int32_t>{4, 5, 6}));
}

// Values go in by running element number, not by their coordinates in the asset. In a 3 x 3 target
// the fourth value is element 3, which is {0, 1}; {1, 1} is element 4 and stays 0.
TEST(GridArrayReader, FillsAnExistingGridAtItsOwnPositions) {
    MemoryAssetSet set;
    set.Add("twoByTwo", GridFile({2, 2}, {1, 2, 3, 4}));
    auto existing = std::make_shared<fw::AssetGrid<std::int32_t>>(std::vector<std::int32_t>{3, 3});
    set.Manager().RereadAsset("twoByTwo", existing);
    EXPECT_EQ(existing->At({0, 0}), 1);
    EXPECT_EQ(existing->At({1, 0}), 2);
    EXPECT_EQ(existing->At({2, 0}), 3);
    EXPECT_EQ(existing->At({0, 1}), 4);
    EXPECT_EQ(existing->At({1, 1}), 0);

    // The target has room for 2 elements while the asset brings 4.
    auto small = std::make_shared<fw::AssetGrid<std::int32_t>>(std::vector<std::int32_t>{1, 2});
    EXPECT_THROW(set.Manager().RereadAsset("twoByTwo", small), fw::IndexOutOfRangeError);
    // This target does hold 4 elements, but three dimensions against two are refused whatever the
    // sizes.
    auto threeDimensional = std::make_shared<fw::AssetGrid<std::int32_t>>(std::vector<std::int32_t>{2, 2, 1});
    EXPECT_THROW(set.Manager().RereadAsset("twoByTwo", threeDimensional), fw::ContentLoadError);
}

TEST(GridArrayReader, RefusesBadDimensions) {
    MemoryAssetSet set;
    // No lengths follow a dimension count of 0: the error comes before any length is read.
    EXPECT_THROW(set.Load<IntGrid>(GridFile({}, {})), fw::ContentLoadError);
    EXPECT_THROW(set.Load<IntGrid>(GridFile({2, -1}, {})), fw::ArgumentError);
    // The product is formed in 64 bits and capped: 65536 x 65536 wraps to 0 in 32 bits.
    EXPECT_THROW(set.Load<IntGrid>(GridFile({65536, 65536}, {})), fw::ArithmeticOverflowError);
    // A large grid over a few bytes ends in end of data, before the grid is allocated.
    EXPECT_THROW(set.Load<IntGrid>(GridFile({30000, 30000}, {1, 2})), fw::EndOfDataError);
}

TEST(GridIndexing, RefusesElementsBeyondTheTarget) {
    fw::AssetGrid<std::int32_t> grid(std::vector<std::int32_t>{2, 3});
    std::vector<std::int32_t> indices(2);
    // 5 % 2 = 1 and 5 / 2 = 2 give {1, 2}, the last cell. Element 6 equals the total count and is
    // the first one refused.
    fw::GridIndexing::ComputeIndices(grid, 5, indices);
    EXPECT_EQ(indices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_THROW(fw::GridIndexing::ComputeIndices(grid, 6, indices), fw::IndexOutOfRangeError);
    // The index buffer needs exactly one slot per dimension, here 2.
    std::vector<std::int32_t> wrongCount(3);
    EXPECT_THROW(fw::GridIndexing::ComputeIndices(grid, 0, wrongCount), fw::IndexOutOfRangeError);
}

TEST(OptionalValueReader, ReadsAPresenceByteThenTheValue) {
    MemoryAssetSet set;
    AssetWriter absent;
    absent.AddReader("OptionalValueReader<IntRect>");
    absent.WriteVarInt(1).WriteBoolean(false);
    EXPECT_FALSE(set.Load<std::optional<fw::IntRect>>(absent).has_value());
    AssetWriter present;
    present.AddReader("OptionalValueReader<IntRect>");
    present.AddReader("IntRectReader");
    present.WriteVarInt(1).WriteBoolean(true).WriteIntRect({1, 2, 3, 4});
    // One byte for the root's reader index, one for presence, and four 32-bit integers: the
    // rectangle has no index byte in between.
    EXPECT_EQ(present.BodySize(), 1u + 1u + 16u);
    EXPECT_EQ(set.Load<std::optional<fw::IntRect>>(present), fw::IntRect(1, 2, 3, 4));
}

TEST(EnumValueReader, ReadsTheUnderlyingIntegerWithoutIndexBytes) {
    OfferTestEnum();
    MemoryAssetSet set;
    AssetWriter writer;
    writer.AddReader("ListElementsReader<TestShade>");
    writer.AddReader("EnumValueReader<TestShade>");
    writer.AddReader("Int16ValueReader");
    // Root index 1, a count of 2, then two 16-bit values back to back.
    writer.WriteVarInt(1).WriteInt32(2).WriteInt16(2).WriteInt16(-9);
    const auto shades = set.Load<std::shared_ptr<fw::AssetList<TestShade>>>(writer);
    ASSERT_EQ(shades->size(), 2u);
    EXPECT_EQ((*shades)[0], TestShade::Dark);
    // Any integer is kept, also one that names no member.
    EXPECT_EQ(static_cast<std::int16_t>((*shades)[1]), -9);

    // The asset does not list Int16ValueReader, which the enum reader depends on, so loading fails
    // although the value itself is there.
    AssetWriter withoutInteger;
    withoutInteger.AddReader("EnumValueReader<TestShade>");
    withoutInteger.WriteVarInt(1).WriteInt16(1);
    EXPECT_THROW(set.Load<TestShade>(withoutInteger), fw::ContentLoadError);
}

}  // namespace
