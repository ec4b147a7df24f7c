#include "tools/writers/AssetWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using testsupport::AssetWriter;
using Bytes = std::vector<std::uint8_t>;

// Hand-checked bytes that guard the writer every fixture is made with.
TEST(AssetWriter, WritesTheContainerAndPayloadByteForByte) {
    AssetWriter writer;
    EXPECT_EQ(writer.AddReader("R", 7), 1);
    writer.SetSharedCount(1);
    writer.WriteVarInt(1).WriteInt32(-2).WriteString("ab").WriteVarInt(300);
    const Bytes expected{
        0x58, 0x4E, 0x42, 'w', 5, 0x00,      // signature, platform, version, flags
        28, 0, 0, 0,                         // file size
        0x01,                                // reader count
        0x01, 'R', 7, 0, 0, 0,               // reader name and version
        0x01,                                // shared resource count
        0x01, 0xFE, 0xFF, 0xFF, 0xFF,        // reader index, Int32 -2
        0x02, 'a', 'b',                      // text
        0xAC, 0x02,                          // VarInt 300
    };
    EXPECT_EQ(writer.Build(), expected);
}

TEST(AssetWriter, WritesCompressedHeadersWithThePayloadSize) {
    AssetWriter writer;
    writer.WriteBytes(Bytes(40, 'z'));
    AssetWriter::Container container;
    container.compression = AssetWriter::Compression::Lz4;
    container.platform = 'i';
    container.version = 4;
    const Bytes file = writer.Build(container);
    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0x58, 0x4E, 0x42, 'i', 4, 0x40}));
    EXPECT_EQ(file[6] | (file[7] << 8), static_cast<int>(file.size()));
    EXPECT_EQ(file[10], 42);  // 2 count bytes + 40 payload bytes
    EXPECT_LT(file.size(), 14u + 42u);
    Bytes negative;
    AssetWriter::AppendVarInt(negative, -1);
    EXPECT_EQ(negative, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
}

}  // namespace
