/*
 * Builds small asset files in memory and loads them to check how arrays, lists and dictionaries
 * are filled. A file names its readers, then holds the root's reader index, a count and the
 * elements. Indexes start at 1, and 0 stands for null; value elements are stored bare, while
 * strings and records each carry an index. Load makes a new collection, whereas RereadAsset fills
 * one the caller passes in, and the three kinds treat its old contents differently: arrays
 * overwrite, lists append and dictionaries are emptied first.
 */
#include "framework/content/ArrayElementsReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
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
using testsupport::TestRecord;
using IntArray = std::shared_ptr<fw::AssetArray<std::int32_t>>;
using IntList = std::shared_ptr<fw::AssetList<std::int32_t>>;
using TextList = std::shared_ptr<fw::AssetList<std::string>>;
using RecordList = std::shared_ptr<fw::AssetList<std::shared_ptr<TestRecord>>>;
using TextToInt = std::shared_ptr<fw::AssetDictionary<std::string, std::int32_t>>;

// Adds the test record readers and a list reader for that record type to the shared reader list.
// The once flag makes repeated calls from several tests harmless.
void OfferTestCollections() {
    static std::once_flag once;
    std::call_once(once, [] {
        testsupport::RegisterTestReaders();
        fw::ReaderInstances::OfferList<std::shared_ptr<TestRecord>>(fw::ReaderList::Instance());
    });
}

// A file whose root is a collection of 32-bit integers of the named reader.
AssetWriter Ints(const std::string& reader, const std::vector<std::int32_t>& values, bool unsignedCount = false) {
    AssetWriter writer;
    writer.AddReader(reader);
    writer.AddReader("Int32ValueReader");
    // Index 1 is the collection reader, because it was added first. The integer reader is listed
    // only so that the collection can find it; no element refers to it by index.
    writer.WriteVarInt(1);
    // Arrays store an unsigned count and lists a signed one. Both take four bytes, so the choice
    // matters only for values with the top bit set.
    if (unsignedCount) {
        writer.WriteUInt32(static_cast<std::uint32_t>(values.size()));
    } else {
        writer.WriteInt32(static_cast<std::int32_t>(values.size()));
    }
    for (const std::int32_t v : values) {
        writer.WriteInt32(v);
    }
    return writer;
}

std::vector<std::int32_t> Elements(const fw::AssetArray<std::int32_t>& array) { return array.Elements(); }

TEST(ArrayElementsReader, OverwritesAnExistingArrayFromTheStart) {
    MemoryAssetSet set;
    set.Add("empty", Ints("ArrayElementsReader<Int32>", {}, true));
    set.Add("three", Ints("ArrayElementsReader<Int32>", {7, 8, 9}, true));
    EXPECT_TRUE(set.Manager().Load<IntArray>("empty")->empty());

    auto existing = std::make_shared<fw::AssetArray<std::int32_t>>(std::vector<std::int32_t>{1, 2, 3, 4, 5});
    // A count of zero writes nothing, and the array is neither cleared nor shortened.
    set.Manager().RereadAsset("empty", existing);
    EXPECT_EQ(Elements(*existing), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    set.Manager().RereadAsset("three", existing);
    // Three elements replace the first three; the tail 4, 5 keeps its old values because an
    // array's length is not changed by a reread.
    EXPECT_EQ(Elements(*existing), (std::vector<std::int32_t>{7, 8, 9, 4, 5}));

    // Too short: the first two elements land, then the store fails.
    auto shortArray = std::make_shared<fw::AssetArray<std::int32_t>>(std::vector<std::int32_t>{0, 0});
    EXPECT_THROW(set.Manager().RereadAsset("three", shortArray), fw::IndexOutOfRangeError);
    EXPECT_EQ(Elements(*shortArray), (std::vector<std::int32_t>{7, 8}));
}

TEST(ArrayElementsReader, BoundsCountsByTheData) {
    MemoryAssetSet set;
    AssetWriter huge;
    huge.AddReader("ArrayElementsReader<Int32>");
    huge.AddReader("Int32ValueReader");
    huge.WriteVarInt(1).WriteUInt32(0x7FFFFFFFu).WriteInt32(1);
    // Two billion elements announced over four bytes: end of data, not a 8 GiB allocation.
    EXPECT_THROW(set.Load<IntArray>(huge), fw::EndOfDataError);
    AssetWriter tooLong;
    tooLong.AddReader("ArrayElementsReader<Int32>");
    // 0x80000000 is one more than the largest signed 32-bit integer, so the count fails in
    // conversion before any element is read.
    tooLong.WriteVarInt(1).WriteUInt32(0x80000000u);
    EXPECT_THROW(set.Load<IntArray>(tooLong), fw::ArithmeticOverflowError);
}

TEST(ListElementsReader, AppendsToAnExistingListAndStoresValuesWithoutIndexBytes) {
    MemoryAssetSet set;
    const AssetWriter two = Ints("ListElementsReader<Int32>", {7, 8});
    // Count, then two bare integers after the root index.
    EXPECT_EQ(two.BodySize(), 1u + 4u + 8u);
    set.Add("two", two);
    auto existing = std::make_shared<fw::AssetList<std::int32_t>>(std::initializer_list<std::int32_t>{1, 2, 3});
    set.Manager().RereadAsset("two", existing);
    EXPECT_EQ(*existing, (fw::AssetList<std::int32_t>{1, 2, 3, 7, 8}));
}

TEST(ListElementsReader, RefusesANegativeCountOnlyWhenItMustMakeTheList) {
    MemoryAssetSet set;
    set.Add("negative", Ints("ListElementsReader<Int32>", {}));
    AssetWriter negative;
    negative.AddReader("ListElementsReader<Int32>");
    // A negative count is refused when a new list has to be created for it. With a list supplied,
    // it simply means no elements, so the single old entry stays.
    negative.WriteVarInt(1).WriteInt32(-3);
    set.Add("negative", negative);
    EXPECT_THROW(set.Manager().Load<IntList>("negative"), fw::ArgumentOutOfRangeError);
    auto existing = std::make_shared<fw::AssetList<std::int32_t>>(std::initializer_list<std::int32_t>{4});
    set.Manager().RereadAsset("negative", existing);
    EXPECT_EQ(existing->size(), 1u);
}

TEST(ListElementsReader, ReadsNullAndPresentReferenceElements) {
    MemoryAssetSet set;
    AssetWriter writer;
    writer.AddReader("ListElementsReader<String>");
    const std::int32_t text = writer.AddReader("TextValueReader");
    // The first element is index 0 and nothing more; a std::string cannot be null, so it reads as
    // an empty string.
    writer.WriteVarInt(1).WriteInt32(2).WriteVarInt(0).WriteVarInt(text).WriteString("x");
    const TextList list = set.Load<TextList>(writer);
    EXPECT_EQ(*list, (fw::AssetList<std::string>{"", "x"}));
}

TEST(ListElementsReader, TakesElementsOfDerivedTypesFromTheReaderTheStreamNames) {
    OfferTestCollections();
    MemoryAssetSet set;
    AssetWriter writer;
    writer.AddReader("ListElementsReader<TestRecord>");
    const std::int32_t base = writer.AddReader("TestRecordReader");
    const std::int32_t derived = writer.AddReader("TestDerivedRecordReader");
    writer.WriteVarInt(1).WriteInt32(4);
    // A record is an integer id, a label, a nested value (absent here, hence the 0) and one more
    // string. The derived record appends an integer to the same fields.
    writer.WriteVarInt(base).WriteInt32(1).WriteString("a").WriteVarInt(0).WriteString("");
    writer.WriteVarInt(0);
    // The index in front of the element decides which reader runs, not the element type of the
    // list. The base reader would leave the four bytes of 42 unread, and the next element would
    // start inside them.
    writer.WriteVarInt(derived).WriteInt32(2).WriteString("b").WriteVarInt(0).WriteString("").WriteInt32(42);
    writer.WriteVarInt(base).WriteInt32(3).WriteString("c").WriteVarInt(0).WriteString("");
    const RecordList list = set.Load<RecordList>(writer);
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0]->id, 1);
    EXPECT_EQ((*list)[1], nullptr);
    // The derived reader took its extra field, so the element after it reads in step.
    EXPECT_EQ((*list)[2]->label, "b");
    EXPECT_EQ((*list)[3]->label, "c");
}

TEST(ListElementsReader, RefusesAnElementReaderIndexPastTheList) {
    MemoryAssetSet set;
    AssetWriter writer;
    writer.AddReader("ListElementsReader<String>");
    // The file lists a single reader, so only indexes 0 and 1 would be valid for the element.
    writer.WriteVarInt(1).WriteInt32(1).WriteVarInt(5);
    EXPECT_THROW(set.Load<TextList>(writer), fw::IndexOutOfRangeError);
}

TEST(ListElementsReader, NeedsTheValueReaderOnlyWhenThereAreElements) {
    MemoryAssetSet set;
    AssetWriter none;
    // The element reader for Vec3f is left out on purpose. An empty list loads without it, while a
    // list of one fails although its twelve bytes of data are present.
    none.AddReader("ListElementsReader<Vec3f>");
    none.WriteVarInt(1).WriteInt32(0);
    EXPECT_TRUE(set.Load<std::shared_ptr<fw::AssetList<fw::Vec3f>>>(none)->empty());
    AssetWriter one;
    one.AddReader("ListElementsReader<Vec3f>");
    one.WriteVarInt(1).WriteInt32(1).WriteVec3f({1, 2, 3});
    EXPECT_THROW(set.Load<std::shared_ptr<fw::AssetList<fw::Vec3f>>>(one), fw::ContentLoadError);
}

// Keys are strings and carry a reader index, while the integer values follow bare. Entries come as
// a vector of pairs so that a test can write the same key twice, which a map could not hold.
AssetWriter TextToIntFile(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
    AssetWriter writer;
    writer.AddReader("DictionaryEntriesReader<String,Int32>");
    const std::int32_t text = writer.AddReader("TextValueReader");
    writer.AddReader("Int32ValueReader");
    writer.WriteVarInt(1).WriteInt32(static_cast<std::int32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        writer.WriteVarInt(text).WriteString(key).WriteInt32(value);
    }
    return writer;
}

TEST(DictionaryEntriesReader, EmptiesAnExistingDictionaryBeforeFillingIt) {
    MemoryAssetSet set;
    set.Add("one", TextToIntFile({{"k", 5}}));
    auto existing = std::make_shared<fw::AssetDictionary<std::string, std::int32_t>>();
    for (const char* key : {"a", "b", "c", "d"}) {
        (*existing)[key] = 1;
    }
    set.Manager().RereadAsset("one", existing);
    // Of the four old keys none may remain: one entry is left, not five.
    ASSERT_EQ(existing->size(), 1u);
    EXPECT_EQ(existing->at("k"), 5);
    EXPECT_EQ(set.Manager().Load<TextToInt>("one")->at("k"), 5);
}

TEST(DictionaryEntriesReader, RefusesAKeyThatComesTwice) {
    MemoryAssetSet set;
    // The second "k" fails the whole load instead of replacing the value 1 with 2.
    EXPECT_THROW(set.Load<TextToInt>(TextToIntFile({{"k", 1}, {"k", 2}})), fw::ContentLoadError);
}

}  // namespace
