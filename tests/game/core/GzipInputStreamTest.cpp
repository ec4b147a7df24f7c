/*
 * Checks that what Compress packs comes back unchanged, either whole through Decompress or piece
 * by piece through a stream that a BinaryReader pulls from. Later tests damage, cap or abandon a
 * gzip member and pin down the exception that follows: GzipDataError when the member fails its
 * checks, EndOfDataError from the reader once the payload has run out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/core/GzipInputStream.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Repeatable bytes by arithmetic, so a failure recurs on a rerun. The cast keeps the low eight
// bits: index 1 gives 7919 >> 3 = 989, stored as 221.
Bytes Sample(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    }
    return bytes;
}

TEST(GzipInputStream, RoundTripsAcrossChunkBoundaries) {
    // Zero covers the empty payload; 200001 is three times 65536 plus 3393, so it ends in a
    // partial piece.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{200001}}) {
        const Bytes original = Sample(size);
        EXPECT_EQ(GzipInputStream::Decompress(GzipInputStream::Compress(original)), original) << size;
    }
}

TEST(GzipInputStream, StreamsThroughABinaryReaderAndCountsBytes) {
    Bytes payload{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    const Bytes packed = GzipInputStream::Compress(payload);
    std::istringstream source(std::string(packed.begin(), packed.end()));
    GzipInputStream stream(source);
    fw::BinaryReader reader(stream);
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.ReadInt32(), 0x7FFFFFFF);
    // Counts inflated bytes, two reads of four, not the compressed bytes taken from the source.
    EXPECT_EQ(stream.BytesRead(), 8u);
    EXPECT_THROW(reader.ReadByte(), fw::EndOfDataError);
}

// Each kind of damage fails the read that meets it; none ends quietly with partial data.
TEST(GzipInputStream, DamagedMembersAreRefused) {
    const Bytes good = GzipInputStream::Compress(Sample(5000));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badCrc = good;
    // A gzip member ends in four bytes of CRC and four of length, low byte first, so this flips
    // the lowest CRC bit.
    badCrc[badCrc.size() - 8] ^= 0x01;
    Bytes badLength = good;
    // The stored length 5000 is 0x1388; this makes it 5001 while the data still inflates to 5000.
    badLength[badLength.size() - 4] ^= 0x01;
    // Leaves three of the eight trailer bytes.
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes badMagic = good;
    badMagic[0] = 0x1E;
    Bytes badData = good;
    badData[20] ^= 0xFF;
    const std::vector<Case> cases = {{"crc", badCrc},         {"length", badLength}, {"truncated", truncated},
                                     {"trailing", trailing},  {"magic", badMagic},   {"data", badData},
                                     {"empty", Bytes{}}};
    for (const Case& c : cases) {
        EXPECT_THROW(GzipInputStream::Decompress(c.bytes), GzipDataError) << c.name;
    }
}

TEST(GzipInputStream, RefusesOutputBeyondTheLimit) {
    const Bytes packed = GzipInputStream::Compress(Bytes(100000, 0));
    // The limit is inclusive: 100000 bytes fail under 99999 and pass under 100000.
    EXPECT_THROW(GzipInputStream::Decompress(packed, 99999), GzipDataError);
    EXPECT_EQ(GzipInputStream::Decompress(packed, 100000).size(), 100000u);
}

// Close checks the trailer against what was handed out: the member must end right there.
TEST(GzipInputStream, CloseChecksThatTheMemberEndsWhereReadingStopped) {
    // Larger than one inflate chunk, so a read that stops early leaves bytes both inflated and not.
    const Bytes payload = Sample(100000);
    const Bytes packed = GzipInputStream::Compress(payload);
    // From nothing read at all to a single byte left over.
    for (const std::size_t read : {std::size_t{0}, std::size_t{10}, std::size_t{65536}, std::size_t{99999}}) {
        std::istringstream source(std::string(packed.begin(), packed.end()));
        GzipInputStream stream(source);
        fw::BinaryReader reader(stream);
        reader.Skip(read);
        EXPECT_THROW(stream.Close(), GzipDataError) << read;
    }
    auto owned = std::make_unique<std::istringstream>(std::string(packed.begin(), packed.end()));
    GzipInputStream stream(std::move(owned));
    fw::BinaryReader reader(stream);
    reader.Skip(payload.size());
    stream.Close();
    EXPECT_EQ(stream.BytesRead(), payload.size());
    // Closed: nothing more to read, and a second close checks nothing.
    EXPECT_THROW(reader.ReadByte(), fw::EndOfDataError);
    stream.Close();
}

}  // namespace
}  // namespace game
