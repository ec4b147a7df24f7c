/*
 * Checks how the asset manager treats the container header in front of an asset: signature,
 * platform, version, flags and stored size. The writer builds a small record file with chosen
 * header fields, and an in-memory manager loads it. A successful load is judged by the record's id
 * or label, which proves that the payload was decoded and not just the header accepted. Truncated
 * headers must raise EndOfDataError, while wrong content raises ContentLoadError.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ResourceAssetManager.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::TestRecord;
using Bytes = std::vector<std::uint8_t>;

// The index returned by AddReader goes in front of the fields, because it tells the manager which
// reader builds the root object.
AssetWriter RecordFile(std::int32_t id, const std::string& label) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.WriteVarInt(reader).WriteInt32(id).WriteString(label).WriteVarInt(0).WriteString("");
    return writer;
}

// A new manager per call means that no earlier load can answer from a cache. The callback returns
// the same bytes for whatever name is asked, so "asset" is arbitrary. The returned record outlives
// the manager, which is destroyed on return.
std::shared_ptr<TestRecord> LoadBytes(const Bytes& file) {
    testsupport::RegisterTestReaders();
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&](const std::string&) { return std::any(file); });
    return manager.Load<std::shared_ptr<TestRecord>>("asset");
}

TEST(AssetManagerHeader, AcceptsEveryListedPlatformByteAndNoOther) {
    const Bytes accepted{'w', 'x', 'i', 'a', 'd', 'X', 'W', 'n', 'M', 'r', 'P', '5', 'O', 'S', 'G', 'b', 'm', 'p', 'v', 'g', 'l'};
    // Trying each possible byte value also catches one accepted by mistake, which a test of the
    // listed letters alone would miss.
    for (int value = 0; value < 256; ++value) {
        const auto platform = static_cast<std::uint8_t>(value);
        SCOPED_TRACE(value);
        AssetWriter::Container container;
        container.platform = platform;
        const Bytes file = RecordFile(7, "p").Build(container);
        const bool listed = std::find(accepted.begin(), accepted.end(), platform) != accepted.end();
        if (listed) {
            EXPECT_EQ(LoadBytes(file)->id, 7);
        } else {
            EXPECT_THROW(LoadBytes(file), fw::ContentLoadError);
        }
    }
}

TEST(AssetManagerHeader, AcceptsVersionsFourAndFiveOnly) {
    for (int version = 0; version < 256; ++version) {
        SCOPED_TRACE(version);
        AssetWriter::Container container;
        container.version = static_cast<std::uint8_t>(version);
        const Bytes file = RecordFile(3, "v").Build(container);
        if (version == 4 || version == 5) {
            EXPECT_EQ(LoadBytes(file)->label, "v");
        } else {
            EXPECT_THROW(LoadBytes(file), fw::ContentLoadError);
        }
    }
}

TEST(AssetManagerHeader, ChoosesThePayloadByTheCompressionBits) {
    for (int flags = 0; flags < 256; ++flags) {
        SCOPED_TRACE(flags);
        AssetWriter::Container container;
        // With LZX the LZ4 bit rides along as an extra bit: LZX wins.
        container.extraFlags = static_cast<std::uint8_t>(flags & ((flags & 0x80) != 0 ? 0x7F : 0x3F));
        // Bit 0x80 is tested first: flags 0xC0 build an LZX payload with 0x40 as an extra bit,
        // while 0x41 builds LZ4 with 0x01 as an extra bit.
        container.compression = (flags & 0x80) != 0   ? AssetWriter::Compression::Lzx
                                : (flags & 0x40) != 0 ? AssetWriter::Compression::Lz4
                                                      : AssetWriter::Compression::None;
        const Bytes file = RecordFile(flags, "f").Build(container);
        // Makes sure the writer really stored the intended flags at offset 5; otherwise the load
        // below would test a different case.
        ASSERT_EQ(file[5], flags);
        EXPECT_EQ(LoadBytes(file)->id, flags);
    }
}

// An uncompressed file has a 10-byte header and a compressed one has 14. The first loop cuts the
// file at lengths 0 to 9, the second at 10 to 13, so both stop inside the header.
TEST(AssetManagerHeader, ReportsAShortFileAsEndOfData) {
    const Bytes valid = RecordFile(1, "x").Build();
    AssetWriter::Container lz4;
    lz4.compression = AssetWriter::Compression::Lz4;
    const Bytes compressed = RecordFile(1, "x").Build(lz4);
    for (std::size_t length = 0; length < 10; ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(LoadBytes(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length))), fw::EndOfDataError);
    }
    for (std::size_t length = 10; length < 14; ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(LoadBytes(Bytes(compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(length))),
                     fw::EndOfDataError);
    }
}

TEST(AssetManagerHeader, RejectsAWrongSignatureEvenWithAValidRest) {
    Bytes file = RecordFile(1, "x").Build();
    file[2] = 0x43;
    EXPECT_THROW(LoadBytes(file), fw::ContentLoadError);
    // Builds the file afresh so that the second check has one wrong byte, not two.
    file = RecordFile(1, "x").Build();
    file[0] = 0x00;
    EXPECT_THROW(LoadBytes(file), fw::ContentLoadError);
}

TEST(AssetManagerHeader, IgnoresTheStoredFileSize) {
    AssetWriter::Container container;
    // Zero, negative, too small and far too large sizes must load alike, so the manager cannot
    // rely on this field to bound its reading.
    for (const std::int32_t size : {0, -5, 3, 1 << 30}) {
        container.fileSize = size;
        EXPECT_EQ(LoadBytes(RecordFile(9, "s").Build(container))->id, 9);
    }
}

TEST(AssetManagerHeader, ReadsAnLz4PayloadOfManyObjects) {
    // A payload large enough to need many staging refills and several ring turns.
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    std::string label;
    // The i / 13 term stretches the repeating pattern from 26 to 169 letters, so text copied from
    // a wrong distance is likely to show up in the label comparison.
    for (int i = 0; i < 50000; ++i) {
        label += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    }
    writer.WriteVarInt(reader).WriteInt32(42).WriteString(label).WriteVarInt(0).WriteString("");
    AssetWriter::Container container;
    container.compression = AssetWriter::Compression::Lz4;
    const auto record = LoadBytes(writer.Build(container));
    EXPECT_EQ(record->id, 42);
    EXPECT_EQ(record->label, label);
}

TEST(AssetManagerHeader, RejectsCorruptLz4AsContentError) {
    // Hand-made LZ4 payload whose first sequence refers back with offset 0.
    Bytes corrupt{0x58, 0x4E, 0x42, 'w', 5, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x01, 0x00, 0x00};
    // A match must reach back at least one byte, so offset 0 is invalid LZ4. The decoder's failure
    // has to surface as the content error that callers already handle.
    EXPECT_THROW(LoadBytes(corrupt), fw::ContentLoadError);
}

}  // namespace
