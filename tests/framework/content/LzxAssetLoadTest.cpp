/*
 * Takes LZX-compressed assets through the whole asset manager, first a sound one and then copies
 * with altered headers or data. LzxRecordFile builds a container around one record, the tests
 * patch bytes of a copy, and LoadBytes serves the result to a fresh manager from memory. The sound
 * file must give its record back, while files whose sizes do not fit their data must raise
 * ContentLoadError.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/content/ContentLoadError.h"
#include "framework/content/ResourceAssetManager.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::TestRecord;
using Bytes = std::vector<std::uint8_t>;

std::shared_ptr<TestRecord> LoadBytes(const Bytes& file) {
    testsupport::RegisterTestReaders();
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&](const std::string&) { return std::any(file); });
    return manager.Load<std::shared_ptr<TestRecord>>("asset");
}

std::string LongLabel() {
    std::string label;
    // 90000 characters are more than two frames of 32768 bytes, so the payload needs a third.
    for (int i = 0; i < 90000; ++i) {
        label += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    }
    return label;
}

Bytes LzxRecordFile(const std::string& label) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.WriteVarInt(reader).WriteInt32(42).WriteString(label).WriteVarInt(0).WriteString("");
    AssetWriter::Container container;
    container.compression = AssetWriter::Compression::Lzx;
    return writer.Build(container);
}

void SetInt32(Bytes& file, std::size_t at, std::int32_t value) {
    for (int b = 0; b < 4; ++b) {
        file[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
    }
}

TEST(AssetManager, LoadsAnLzxCompressedAssetOfSeveralFrames) {
    const std::string label = LongLabel();
    const Bytes file = LzxRecordFile(label);
    ASSERT_EQ(file[5] & 0x80, 0x80);
    ASSERT_LT(file.size(), label.size());
    const auto record = LoadBytes(file);
    EXPECT_EQ(record->id, 42);
    EXPECT_EQ(record->label, label);
}

TEST(AssetManager, RejectsAnLzxAssetThatDoesNotDecompressToItsSize) {
    const Bytes file = LzxRecordFile(LongLabel());
    Bytes larger = file;
    // The little-endian field at 10 holds the decompressed size. Three of its bytes are enough to
    // read it back, because a payload of little more than 90000 bytes stays below 2^24.
    SetInt32(larger, 10, static_cast<std::int32_t>(file[10] | file[11] << 8 | file[12] << 16) + 1);
    EXPECT_THROW(LoadBytes(larger), fw::ContentLoadError);

    const Bytes truncated(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
    EXPECT_THROW(LoadBytes(truncated), fw::ContentLoadError);

    // A file size of 14 or less leaves no compressed bytes for a non-empty payload.
    for (const std::int32_t fileSize : {14, 3, -100}) {
        Bytes shortSize = file;
        SetInt32(shortSize, 6, fileSize);
        EXPECT_THROW(LoadBytes(shortSize), fw::ContentLoadError);
    }

    Bytes damaged = file;
    // Bytes 20 and 40 lie behind the 14-byte header, so the sizes stay intact and only the data
    // changes. Loading may even succeed, but an exception of a type not caught here fails the
    // test.
    damaged[20] ^= 0x5A;
    damaged[40] ^= 0xA5;
    try {
        LoadBytes(damaged);
    } catch (const fw::ContentLoadError&) {
    } catch (const fw::EndOfDataError&) {
        // A frame that still decodes to the right size may hold a record that ends early.
    }
}

}  // namespace
