/*
 * Checks the binary reader against fixed bytes and against what the matching writer produces, over
 * both byte vectors and streams. The data carries no type tags, so reads must follow the order of
 * the writes exactly. Failure cases pin down which error is raised and that a short read leaves
 * the position where it was, so the caller can go on with a smaller read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"

namespace {

using fw::BinaryReader;
using fw::BinaryWriter;
using Bytes = std::vector<std::uint8_t>;

// The lowest byte comes first: 34 12 reads as 0x1234, and 00 00 80 3F as 0x3F800000, the bits of
// 1.0f.
TEST(BinaryReader, ReadsLittleEndianFieldsAtKnownOffsets) {
    const Bytes bytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0x02, 0xFF};
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadByte(), 0x01);
    EXPECT_EQ(reader.ReadUInt16(), 0x1234);
    EXPECT_EQ(reader.ReadInt32(), 0x12345678);
    EXPECT_EQ(reader.ReadSingle(), 1.0f);
    // The byte is 0x02, so a value other than 1 also counts as true.
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadSByte(), -1);
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(BinaryReader, RoundTripsEveryFieldThroughWriter) {
    Bytes bytes;
    BinaryWriter writer(bytes);
    writer.WriteInt16(-2);
    writer.WriteUInt32(0xDEADBEEFu);
    writer.WriteInt64(std::numeric_limits<std::int64_t>::min());
    writer.WriteUInt64(0x0123456789ABCDEFull);
    writer.WriteSingle(-0.0f);
    writer.WriteDouble(std::numeric_limits<double>::infinity());
    writer.WriteBoolean(false);
    writer.WriteString("h\xC3\xA9llo");
    writer.Write7BitEncodedInt(-1);

    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reader.ReadUInt64(), 0x0123456789ABCDEFull);
    const float negativeZero = reader.ReadSingle();
    // Negative zero compares equal to zero, so the sign bit has to be tested directly.
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(reader.ReadDouble(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadString(), "h\xC3\xA9llo");
    EXPECT_EQ(reader.Read7BitEncodedInt(), -1);
    EXPECT_EQ(reader.Remaining(), 0u);
}

// Seven bits go into each byte, lowest group first, and the high bit means more follow. For 300
// the low seven bits are 0x2C, stored as 0xAC, and 300 >> 7 leaves 0x02. A negative value is
// encoded as its 32-bit pattern, so -1 takes five bytes.
TEST(BinaryReader, SevenBitEncodingMatchesKnownBytes) {
    struct Case {
        std::int32_t value;
        Bytes encoded;
    };
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {std::numeric_limits<std::int32_t>::max(), {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        Bytes out;
        BinaryWriter(out).Write7BitEncodedInt(c.value);
        EXPECT_EQ(out, c.encoded) << c.value;
        BinaryReader reader(c.encoded);
        EXPECT_EQ(reader.Read7BitEncodedInt(), c.value);
    }
}

TEST(BinaryReader, MalformedSevenBitIntegerIsAnError) {
    // Four bytes supply 28 bits, so the fifth may add only four more. 0x1F sets a fifth bit and
    // would overflow 32 bits.
    const Bytes tooLong = {0xFF, 0xFF, 0xFF, 0xFF, 0x1F};
    BinaryReader reader(tooLong);
    EXPECT_THROW(reader.Read7BitEncodedInt(), fw::GeneralError);
    // The fifth byte still has its continuation bit set, which no 32-bit value needs, even though
    // the sixth byte adds nothing.
    const Bytes sixBytes = {0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
    BinaryReader reader2(sixBytes);
    EXPECT_THROW(reader2.Read7BitEncodedInt(), fw::GeneralError);
}

TEST(BinaryReader, ShortReadsRaiseEndOfDataAndKeepPosition) {
    const Bytes bytes = {0x01, 0x02, 0x03};
    BinaryReader reader(bytes);
    EXPECT_EQ(reader.ReadByte(), 1);
    // Two bytes remain and four are wanted. The read must fail without consuming them, so the next
    // ReadUInt16 still finds 02 03 and returns 0x0302.
    EXPECT_THROW(reader.ReadInt32(), fw::EndOfDataError);
    EXPECT_EQ(reader.Position(), 1u);
    EXPECT_EQ(reader.ReadUInt16(), 0x0302);
    EXPECT_THROW(reader.ReadByte(), fw::EndOfDataError);

    // A string whose length prefix promises more than the data holds.
    const Bytes truncatedString = {0x05, 'a', 'b'};
    BinaryReader stringReader(truncatedString);
    EXPECT_THROW(stringReader.ReadString(), fw::EndOfDataError);
    // A negative length prefix.
    const Bytes negative = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // The five bytes decode to -1. That is a malformed length, not missing data, hence
    // GeneralError instead of EndOfDataError.
    BinaryReader negativeReader(negative);
    EXPECT_THROW(negativeReader.ReadString(), fw::GeneralError);
}

TEST(BinaryReader, StreamReaderReadsAndReportsShortData) {
    // A stringstream keeps separate read and write positions, so the reader starts at the first
    // byte although the writer has already moved on.
    std::stringstream stream;
    BinaryWriter writer(stream);
    writer.WriteInt32(42);
    writer.WriteString("abc");
    writer.WriteByte(7);
    BinaryReader reader(stream);
    EXPECT_EQ(reader.ReadInt32(), 42);
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(reader.ReadBytes(1), Bytes{7});
    EXPECT_THROW(reader.ReadInt16(), fw::EndOfDataError);
    // Four bytes for the integer, one length byte plus three characters, and one single byte make
    // 9. The failed ReadInt16 adds nothing.
    EXPECT_EQ(reader.Position(), 9u);
}

// Buffered bytes are taken straight from the stream's buffer, but only while the stream is good: a
// failed stream yields nothing, as a formatted read would.
TEST(BinaryReader, StreamReaderTakesBufferedBytesOnlyFromAGoodStream) {
    std::stringstream stream;
    BinaryWriter writer(stream);
    writer.WriteInt32(-5);
    writer.WriteSingle(2.5f);
    writer.WriteInt32(9);
    BinaryReader reader(stream);
    EXPECT_EQ(reader.ReadInt32(), -5);
    EXPECT_EQ(reader.ReadSingle(), 2.5f);
    // The stream's own position matches what was read, so the reader has taken no bytes ahead of
    // need.
    EXPECT_EQ(stream.tellg(), 8);
    stream.setstate(std::ios::failbit);
    EXPECT_THROW(reader.ReadInt32(), fw::EndOfDataError);
    // Once the failure is cleared, the third integer is still there to be read, which shows that
    // the refused read consumed nothing.
    stream.clear();
    EXPECT_EQ(reader.ReadInt32(), 9);
    EXPECT_EQ(reader.Position(), 12u);
}

TEST(BinaryReader, HugeCountOnShortStreamFailsWithoutHugeAllocation) {
    std::stringstream stream("abc");
    BinaryReader reader(stream);
    // The count is 2^40 bytes. Reserving that before reading would exhaust memory, so the reader
    // has to find the end of the data first.
    EXPECT_THROW(reader.ReadBytes(std::size_t{1} << 40), fw::EndOfDataError);
}

}  // namespace
