/*
 * Checks how language files turn into tables of texts, what a lookup answers when a text is
 * missing, and how damaged files are refused. The fixture writes gzip files by language id into a
 * bundle folder, LoadLanguage finds them by the same id, and a callback counts layout refreshes.
 * Lookups answer from the current language, so a test must write its file before loading it and
 * load it before asking for its texts. The last test hands uncompressed bytes straight to
 * ReadSections.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/FileNotFoundError.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/core/TextTables.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game {
namespace {

using testsupport::LanguageFileWriter;
using Bytes = std::vector<std::uint8_t>;

class TextTablesTest : public ::testing::Test {
protected:
    TextTablesTest() {
        tables_.SetLayoutRefresh([this] { ++refreshes_; });
    }

    void WriteLanguage(std::int32_t id, const Bytes& file) { bundle_.Write(ContentNames::LanguageFilePath(id), file); }
    void WriteLanguage(std::int32_t id, const LanguageFileWriter& writer) { WriteLanguage(id, writer.Build()); }
    // A language whose section-0 string 0 names it.
    void WriteNamed(std::int32_t id, const std::string& name) {
        WriteLanguage(id, LanguageFileWriter(1).AddSection(0, 1, {{0, name}}));
    }

    testsupport::AssetBundleFolder bundle_;
    TextTables tables_;
    int refreshes_ = 0;
};

TEST_F(TextTablesTest, EverythingIsThePlaceholderBeforeTheFirstLoad) {
    EXPECT_EQ(tables_.GetSection0Text(0), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection8Text(5), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetKindLabel(0), "");
    EXPECT_EQ(tables_.GetTypeDescription(10), "");
    EXPECT_EQ(tables_.CurrentLanguage(), -1);
    // A negative index throws even before a language is loaded, whereas an index with no text
    // behind it gives the placeholder.
    EXPECT_THROW(tables_.GetSection3Text(-1), fw::IndexOutOfRangeError);
}

TEST_F(TextTablesTest, MissingSectionsAndSectionsPastTheCountAnswerThePlaceholder) {
    // S = 3 with sections 0 and 2 only, and a record for section 5 (past S) between them, whose
    // strings are read and dropped.
    WriteLanguage(0, LanguageFileWriter(3)
                         .AddSection(0, 2, {{0, "zero"}, {1, "one"}})
                         .AddSection(5, 2, {{0, "lost"}, {1, "lost too"}})
                         .AddSection(2, 3, {{2, "two-two"}, {7, "out of range"}, {-1, "negative"}}));
    // The count in a section record is both the number of slot and text pairs that follow and the
    // number of slots. Section 2 therefore has slots 0 to 2, and the pairs for slots 7 and -1 are
    // dropped without failing the load.
    tables_.LoadLanguage(0);
    EXPECT_EQ(tables_.GetSection0Text(1), "one");
    EXPECT_EQ(tables_.GetSection1Text(0), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection2Text(2), "two-two");
    EXPECT_EQ(tables_.GetSection2Text(0), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection2Text(3), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection3Text(0), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection5Text(0), TextTables::PlaceholderText);
}

TEST_F(TextTablesTest, LaterRecordsReplaceEarlierOnesAndEmptyStringsStayEmpty) {
    // Two records for section 0 (S = 2, section 1 never written).
    WriteLanguage(1, LanguageFileWriter(2)
                         .AddSection(0, 3, {{0, "first"}, {0, "second"}, {1, ""}})
                         .AddSection(0, 2, {{0, "replaced"}, {1, ""}}));
    // The section count is also the number of records expected, so the second record for section 0
    // takes the place of one for section 1. An empty string is a stored value, distinct from the
    // placeholder of an unset slot.
    tables_.LoadLanguage(1);
    EXPECT_EQ(tables_.GetSection0Text(0), "replaced");
    EXPECT_EQ(tables_.GetSection0Text(1), "");
    EXPECT_EQ(tables_.GetSection0Text(2), TextTables::PlaceholderText);
    EXPECT_EQ(tables_.GetSection1Text(0), TextTables::PlaceholderText);
}

TEST_F(TextTablesTest, LoadedLanguagesAreCachedAndEveryLoadRefreshesTheDialogueLayout) {
    WriteNamed(3, "three");
    WriteNamed(5, "five");
    tables_.LoadLanguage(3);
    tables_.LoadLanguage(5);
    EXPECT_EQ(tables_.GetSection0Text(0), "five");
    // The file of 3 is gone: the cache must answer.
    bundle_.Write(ContentNames::LanguageFilePath(3), Bytes{1, 2, 3});
    tables_.LoadLanguage(3);
    EXPECT_EQ(tables_.GetSection0Text(0), "three");
    EXPECT_EQ(tables_.CurrentLanguage(), 3);
    // Three loads but two file reads: the return to 3 used the cache and still refreshed the
    // layout.
    EXPECT_EQ(tables_.FilesRead(), 2);
    EXPECT_EQ(refreshes_, 3);
}

TEST_F(TextTablesTest, EntryNamesKindLabelsAndTypeDescriptionsComeFromTheirSlots) {
    std::vector<LanguageFileWriter::Entry> entries;
    // Slots run to 103 because entry 51, the last one taken from section 0, uses slots 2 * 51 =
    // 102 and 103. Each text spells out its section and slot, so a wrong lookup shows where it
    // went.
    for (std::int32_t id = 0; id < 104; ++id) {
        entries.push_back({0, id, "s0-" + std::to_string(id)});
        entries.push_back({2, id, "s2-" + std::to_string(id)});
    }
    WriteLanguage(0, LanguageFileWriter::FromEntries(3, entries));
    tables_.LoadLanguage(0);
    EXPECT_EQ(tables_.GetEntryName(51), "s0-102");
    EXPECT_EQ(tables_.GetEntryDescription(51), "s0-103");
    // From entry 52 on, the slot in section 2 comes from an index table: entry 52 uses element 0
    // and entry 71 uses element 71 - 52 = 19.
    EXPECT_EQ(tables_.GetEntryName(52), "s2-" + std::to_string(TextTables::EntryNameIndex[0]));
    EXPECT_EQ(tables_.GetEntryDescription(71), "s2-" + std::to_string(TextTables::EntryDescriptionIndex[19]));
    EXPECT_THROW(tables_.GetEntryName(72), fw::IndexOutOfRangeError);
    EXPECT_THROW(tables_.GetEntryDescription(-1), fw::IndexOutOfRangeError);
    EXPECT_EQ(tables_.GetKindLabel(0), "");
    // Kinds 1 and 9 sit at slot 52 + kind of section 2, giving 53 and 61. The kinds just outside
    // give an empty string instead of throwing.
    EXPECT_EQ(tables_.GetKindLabel(1), "s2-53");
    EXPECT_EQ(tables_.GetKindLabel(9), "s2-61");
    EXPECT_EQ(tables_.GetKindLabel(10), "");
    EXPECT_EQ(tables_.GetTypeDescription(1), "s2-53");
    EXPECT_EQ(tables_.GetTypeDescription(2), "s0-87");
    EXPECT_EQ(tables_.GetTypeDescription(9), "s0-101");
    EXPECT_EQ(tables_.GetTypeDescription(0), "");
}

TEST_F(TextTablesTest, LongTextsCarryAMultiByteLength) {
    const std::string text(200, 'x');
    std::vector<std::uint8_t> encoded;
    LanguageFileWriter::AppendText(encoded, text);
    ASSERT_GE(encoded.size(), 2u);
    // The length is stored seven bits at a time, low bits first, with the top bit set when more
    // follow. For 200 the low bits are 72, so the first byte is 72 + 128 = 0xC8, and 200 / 128 = 1
    // goes into the second.
    EXPECT_EQ(encoded[0], 0xC8);
    EXPECT_EQ(encoded[1], 0x01);
    WriteLanguage(2, LanguageFileWriter(1).AddSection(0, 1, {{0, text}}));
    tables_.LoadLanguage(2);
    EXPECT_EQ(tables_.GetSection0Text(0), text);
}

// A failed load leaves the language on screen, its cache slot empty, and no layout refresh.
TEST_F(TextTablesTest, FailedLoadsKeepTheCurrentLanguage) {
    WriteNamed(0, "kept");
    tables_.LoadLanguage(0);

    Bytes badCrc = LanguageFileWriter(1).AddSection(0, 1, {{0, "bad"}}).Build();
    // A gzip file ends with a four-byte CRC and a four-byte length, so the eighth byte from the
    // end is the first of the CRC.
    badCrc[badCrc.size() - 8] ^= 0x01;
    WriteLanguage(1, badCrc);
    EXPECT_THROW(tables_.LoadLanguage(1), GzipDataError);
    EXPECT_THROW(tables_.LoadLanguage(4), fw::FileNotFoundError);
    EXPECT_THROW(tables_.LoadLanguage(12), fw::IndexOutOfRangeError);
    EXPECT_THROW(tables_.LoadLanguage(-1), fw::IndexOutOfRangeError);
    EXPECT_EQ(tables_.GetSection0Text(0), "kept");
    EXPECT_EQ(tables_.CurrentLanguage(), 0);
    EXPECT_EQ(refreshes_, 1);

    // Once mended, the file is read again.
    WriteNamed(1, "mended");
    tables_.LoadLanguage(1);
    EXPECT_EQ(tables_.GetSection0Text(0), "mended");
}

// Counts and lengths are checked against the bytes left, so damage fails fast instead of asking
// for huge arrays or reading past the end.
TEST(TextTablesReadSections, CountsAndLengthsMustFitTheData) {
    struct Case {
        const char* name;
        Bytes payload;
    };
    // Appends a handmade record after a valid section count, so that the length bytes can be
    // chosen freely. The tail holds section number, string count and slot as little-endian 32-bit
    // values, then the text length.
    auto withTail = [](LanguageFileWriter writer, Bytes tail) {
        Bytes bytes = writer.Payload();
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    const std::vector<Case> cases = {
        {"negative section count", LanguageFileWriter(-1).Payload()},
        {"huge section count", LanguageFileWriter(0x7FFFFFFF).Payload()},
        {"negative string count", LanguageFileWriter(1).AddSection(0, -1, {}).Payload()},
        {"huge string count", LanguageFileWriter(1).AddSection(0, 1000000, {{0, "a"}}).Payload()},
        // Slot 0, then a length of 100 with two bytes behind it.
        {"text past the end", withTail(LanguageFileWriter(1), Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 'a', 'b'})},
        // Slot 0, then a six-byte length encoding.
        {"overlong length", withTail(LanguageFileWriter(1), Bytes{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x80,
                                                                  0x80, 0x80, 0x01, 0, 0, 0, 0})},
        {"missing section", LanguageFileWriter(2).AddSection(0, 0, {}).Payload()},
        {"empty", Bytes{}},
    };
    // A 32-bit length needs at most five groups of seven bits, which the six-byte encoding
    // exceeds. The cases may fail with different errors, so the common base is expected.
    for (const Case& c : cases) {
        EXPECT_THROW(TextTables::ReadSections(c.payload), fw::Error) << c.name;
    }
}

}  // namespace
}  // namespace game
