/*
 * Decodes LZ4 blocks through fw::Lz4BlockReadStream and compares the output with the original data
 * or with a simpler decoder. Input is either MixedData run through CompressLz4Block, or a block
 * laid out with AppendSequence where a test needs a certain offset, length or split. Results must
 * not depend on how reads are cut, so DecodeInPieces repeats one read size until a read returns 0.
 * Matches may refer to output of earlier reads, so the stream keeps 64 KiB of history, even across
 * Reset; ReferenceDecode models this with one growing vector.
 */
#include "framework/content/Lz4BlockReadStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MemoryInputStream.h"
#include "tools/writers/AssetWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Text-like runs, repeated phrases at every distance and incompressible stretches, long enough
// for the history ring to wrap several times.
Bytes MixedData(std::size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    Bytes data;
    data.reserve(size);
    while (data.size() < size) {
        const std::uint32_t kind = random() % 4;
        const std::size_t length = 1 + random() % 700;
        // The second condition cuts the last run short, so the result has exactly the requested
        // size.
        for (std::size_t i = 0; i < length && data.size() < size; ++i) {
            if (kind == 0) {
                data.push_back(static_cast<std::uint8_t>(random()));
            } else if (kind == 1 || data.size() < 70000) {
                // 18 is the length of the phrase, trailing space included, so it repeats without a
                // gap.
                data.push_back(static_cast<std::uint8_t>("stonewake content "[i % 18]));
            } else {
                // Repeats something from far back, up to the whole window.
                const std::size_t distance = 1 + random() % 65535;
                // At least 70000 bytes exist here and the distance is at most 65535, so the index
                // cannot fall before the start.
                data.push_back(data[data.size() - distance]);
            }
        }
    }
    return data;
}

Bytes DecodeInPieces(const Bytes& compressed, std::int32_t pieceSize, std::size_t expectedSize) {
    fw::MemoryInputStream source(compressed);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    // The 16 spare bytes let a decoder that produces too much show up as a longer result. They
    // also keep room above 0 at the expected end, so the final read really has to report the end
    // of data.
    Bytes out(expectedSize + 16);
    std::size_t total = 0;
    while (true) {
        const std::int32_t room = static_cast<std::int32_t>(std::min<std::size_t>(pieceSize, out.size() - total));
        const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    // Trimming to what was decoded makes a wrong length fail the caller's comparison too.
    out.resize(total);
    return out;
}

// Writes the part of a length that did not fit the token: bytes of 255 while they fit, then one
// byte below 255 that ends the list. 300 gives 255, 45; 255 gives 255, 0; and 0 still gives a
// single 0.
void AppendLength(Bytes& out, std::size_t rest) {
    while (rest >= 255) {
        out.push_back(255);
        rest -= 255;
    }
    out.push_back(static_cast<std::uint8_t>(rest));
}

// One sequence of the block format: literals, then a match (offset 0 means none: the last sequence).
void AppendSequence(Bytes& out, const Bytes& literals, std::uint16_t offset, std::size_t matchLength) {
    const std::size_t l = literals.size();
    // Matches are stored as length minus 4. A real match must therefore be at least 4 long, or the
    // unsigned subtraction wraps.
    const std::size_t m = offset == 0 ? 0 : matchLength - 4;
    // Literal count in the high half, match length in the low half; 15 in either means extension
    // bytes follow. 125 literals with a match of 40 give 0xFF, then 110 before the literals and 21
    // after the offset.
    out.push_back(static_cast<std::uint8_t>((std::min<std::size_t>(l, 15) << 4) | std::min<std::size_t>(m, 15)));
    if (l >= 15) {
        AppendLength(out, l - 15);
    }
    out.insert(out.end(), literals.begin(), literals.end());
    if (offset == 0) {
        return;
    }
    // The offset is stored low byte first.
    out.push_back(static_cast<std::uint8_t>(offset));
    out.push_back(static_cast<std::uint8_t>(offset >> 8));
    if (m >= 15) {
        AppendLength(out, m - 15);
    }
}

// The i >> 8 term shifts each run of 256 bytes by one, since i * 7 alone repeats after 256. With
// seed 1, byte 0 is 1 and byte 256 is 2, so a copy from 256 bytes too far off is noticed.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    }
    return bytes;
}

// Decodes a block byte by byte, the plain way, after the given 64 KiB of history (oldest first;
// all zero for a fresh stream).
Bytes ReferenceDecode(const Bytes& block, const Bytes& history = Bytes(65536, 0)) {
    // Placing the history in front of the output turns every offset into a plain index: 65535 at
    // most stays inside these 65536 bytes even for the first match.
    Bytes out = history;
    std::size_t at = 0;
    while (at < block.size()) {
        const std::uint8_t token = block[at++];
        std::size_t literals = token >> 4;
        if (literals == 15) {
            // Starting at 255 makes the loop read at least one extension byte; the first byte
            // below 255 ends it.
            std::uint8_t extra = 255;
            while (extra == 255) {
                // at() throws on a block that stops inside a length, instead of reading past its
                // end.
                extra = block.at(at++);
                literals += extra;
            }
        }
        out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(at), block.begin() + static_cast<std::ptrdiff_t>(at + literals));
        at += literals;
        // The last sequence has no match, so the block may end right after its literals.
        if (at == block.size()) {
            break;
        }
        const std::size_t offset = block.at(at) | (block.at(at + 1) << 8);
        at += 2;
        std::size_t match = (token & 0x0F) + 4;
        // 19 is a full low half, 15, plus the minimum of 4, so extension bytes follow.
        if (match == 19) {
            std::uint8_t extra = 255;
            while (extra == 255) {
                extra = block.at(at++);
                match += extra;
            }
        }
        for (std::size_t i = 0; i < match; ++i) {
            // The size is taken anew for each byte, so a match longer than its offset repeats its
            // own output: offset 1 copies the last byte over and over.
            out.push_back(out[out.size() - offset]);
        }
    }
    return Bytes(out.begin() + 65536, out.end());
}

// A source that hands out at most a few bytes per request, as a pipe or a slow file might.
class TricklingSource : public std::streambuf {
public:
    // Keeps a reference to the bytes, so they must outlive the source.
    TricklingSource(const Bytes& bytes, std::size_t perRead) : bytes_(bytes), perRead_(perRead) {}

protected:
    // Returns fewer bytes than asked for although more remain; with perRead above 0, a result of 0
    // for a non-empty request means the end.
    std::streamsize xsgetn(char* destination, std::streamsize count) override {
        const std::size_t n = std::min({static_cast<std::size_t>(count), perRead_, bytes_.size() - position_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, destination);
        position_ += n;
        return static_cast<std::streamsize>(n);
    }
    // Shows the next byte without consuming it. to_int_type keeps a 0xFF byte distinct from eof.
    int_type underflow() override {
        return position_ == bytes_.size() ? traits_type::eof() : traits_type::to_int_type(static_cast<char>(bytes_[position_]));
    }
    // Overridden because the inherited uflow advances the buffer's get pointer, and no get area is
    // set here.
    int_type uflow() override {
        return position_ == bytes_.size() ? traits_type::eof() : traits_type::to_int_type(static_cast<char>(bytes_[position_++]));
    }

private:
    const Bytes& bytes_;
    std::size_t perRead_;
    // Shared by bulk and single-byte reads, so the two can be mixed.
    std::size_t position_ = 0;
};

TEST(Lz4BlockReadStream, DecodesLiblz4OutputAtEveryReadSize) {
    const Bytes data = MixedData(300000);
    const Bytes compressed = testsupport::CompressLz4Block(data);
    // The sizes sit closely around 128 and 65536, where staging and history boundaries fall;
    // 400000 exceeds the data, so one read asks for everything.
    for (const std::int32_t piece : {1, 2, 3, 7, 64, 127, 128, 129, 1000, 4096, 65535, 65536, 70000, 400000}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(DecodeInPieces(compressed, piece, data.size()), data);
    }
}

TEST(Lz4BlockReadStream, SlidesItsHistoryAcrossMegabytesOfReads) {
    // Several megabytes: reads decoded behind the history fill the window many times over, so the
    // history slides back to the front mid-stream at every size; larger reads decode in place.
    const Bytes data = MixedData(3300000);
    const Bytes compressed = testsupport::CompressLz4Block(data);
    for (const std::int32_t piece : {16384, 65536, 300001, 1 << 20, (1 << 20) + 1}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(DecodeInPieces(compressed, piece, data.size()), data);
    }
}

TEST(Lz4BlockReadStream, DecodesShortSequencesOfEveryOffsetAndLength) {
    // Many short sequences (the decoder's fixed-copy path) with offsets across the chunk sizes,
    // checked against a plain byte-by-byte decode of the same sequences.
    std::mt19937 random(77);
    // These 64 leading bytes guarantee that the offsets below, at most 40, refer to output that
    // exists.
    Bytes expected = Pattern(64, 8);
    Bytes block;
    AppendSequence(block, expected, 1, 4);
    for (int i = 0; i < 4; ++i) {
        expected.push_back(expected.back());
    }
    for (int i = 0; i < 20000; ++i) {
        const std::size_t literalCount = random() % 15;
        // At most 14 literals and a match of at most 18 fit the token, so these sequences need no
        // extension bytes. Offsets shorter than the match make it overlap its own output.
        const std::size_t matchLength = 4 + random() % 15;
        const auto offset = static_cast<std::uint16_t>(1 + random() % 40);
        Bytes literals;
        for (std::size_t k = 0; k < literalCount; ++k) {
            literals.push_back(static_cast<std::uint8_t>(random()));
        }
        AppendSequence(block, literals, offset, matchLength);
        expected.insert(expected.end(), literals.begin(), literals.end());
        for (std::size_t k = 0; k < matchLength; ++k) {
            expected.push_back(expected[expected.size() - offset]);
        }
    }
    // The block ends with a match instead of literals, which the stream has to accept as an end as
    // well.
    for (const std::int32_t piece : {1, 50, 4096, 1 << 20}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(DecodeInPieces(block, piece, expected.size()), expected);
    }
}

TEST(Lz4BlockReadStream, DecodesFromASourceThatDeliversFewBytesAtATime) {
    // Sequences then end wherever the source stops, not only where the staging area ends.
    const Bytes data = MixedData(150000);
    const Bytes compressed = testsupport::CompressLz4Block(data);
    for (const std::size_t perRead : {1u, 2u, 5u, 127u, 5000u}) {
        for (const std::int32_t piece : {1, 100, 65536, 200000}) {
            SCOPED_TRACE(testing::Message() << "source gives " << perRead << ", reads of " << piece);
            TricklingSource trickle(compressed, perRead);
            // An std::istream over the custom buffer passes the short counts on to the decoder.
            std::istream source(&trickle);
            fw::Lz4BlockReadStream stream(source, INT64_MAX);
            Bytes out(data.size() + 16);
            std::size_t total = 0;
            while (true) {
                const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(piece), out.size() - total));
                const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
                if (got == 0) {
                    break;
                }
                total += static_cast<std::size_t>(got);
            }
            out.resize(total);
            EXPECT_EQ(out, data);
        }
    }
}

TEST(Lz4BlockReadStream, CopiesMatchesFromOutputOfEarlierReads) {
    // A 100,000-byte stretch of literals, then short and long matches at offsets up to the whole
    // window: at each read size some come whole from the ring, some wrap round its end, some
    // continue into the current read, some start in a read many staging refills ago.
    std::mt19937 random(2024);
    Bytes block;
    for (int i = 0; i < 10; ++i) {
        // Offset 40000 in the first three sequences points before the start of the output, into
        // the zero-filled history of a fresh stream.
        AppendSequence(block, Pattern(10000, static_cast<std::uint8_t>(i)), 40000, 4 + random() % 15);
    }
    for (int i = 0; i < 30000; ++i) {
        Bytes literals(random() % 15);
        for (std::uint8_t& byte : literals) {
            byte = static_cast<std::uint8_t>(random());
        }
        // Every seventh offset may be as short as 1; the others are 8 or more.
        const auto offset = static_cast<std::uint16_t>(i % 7 == 0 ? 1 + random() % 65535 : 8 + random() % 65528);
        // Every fiftieth match is 19 or longer and so needs extension bytes; the rest fit the
        // token.
        const std::size_t length = i % 50 == 0 ? 19 + random() % 600 : 4 + random() % 15;
        AppendSequence(block, literals, offset, length);
    }
    AppendSequence(block, Pattern(20, 1), 0, 0);
    const Bytes expected = ReferenceDecode(block);
    for (const std::int32_t piece : {1, 17, 1000, 16384, 16385, 65535, 65536, 65537, 100000, 196608, 196609, 1 << 22}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(DecodeInPieces(block, piece, expected.size()), expected);
    }
    // Small and large reads in turn: the history carries over between reads decoded inside the
    // stream and reads decoded straight into the destination.
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(expected.size());
    std::size_t total = 0;
    // The schedule mixes sizes on both sides of 65536 and of 196608, which is three windows, and
    // is repeated until the output is full.
    const std::int32_t schedule[] = {70000, 1, 250000, 5000, 196608, 196609, 3, 65536};
    for (std::size_t i = 0; total < out.size(); ++i) {
        const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(schedule[i % 8]), out.size() - total));
        const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
        // A read must fill the whole request while data remains, even if that takes many
        // sequences.
        ASSERT_EQ(got, room);
        total += static_cast<std::size_t>(got);
    }
    EXPECT_EQ(out, expected);
}

TEST(Lz4BlockReadStream, ResetStartsFromTheLastOutputWhereverTheReadsLeftIt) {
    // A ring of 64 KiB, filled read by read: a read of 64 KiB or more replaces it whole and
    // restarts its position at 0. After a reset the position is 0 again, so the byte at distance
    // d is the one the ring holds at index 65536 - d.
    const Bytes data = MixedData(300000);
    const Bytes first = testsupport::CompressLz4Block(data);
    Bytes second;
    for (const std::uint16_t offset : {65535, 65000, 40000, 1000, 9, 1}) {
        // Six matches of 30 bytes without literals: the far ones read the old ring, while offsets
        // 9 and 1 repeat bytes the new block has just produced.
        AppendSequence(second, {}, offset, 30);
    }
    AppendSequence(second, Pattern(3, 2), 0, 0);
    for (const std::vector<std::int32_t>& schedule :
         std::vector<std::vector<std::int32_t>>{{100}, {70000}, {100000, 777}, {196609, 13}, {5, 65536, 40000}}) {
        SCOPED_TRACE(schedule[0]);
        fw::MemoryInputStream firstSource(first);
        fw::Lz4BlockReadStream stream(firstSource, INT64_MAX);
        // A model of the history the stream should hold, updated after each read from the bytes it
        // returned.
        Bytes ring(65536, 0);
        std::size_t ringPosition = 0;
        Bytes out(data.size());
        std::size_t total = 0;
        // 250000 bytes exceed three windows, so the ring is overwritten before the reset. As total
        // stays below the data size here, room is at least 1 and a read of 0 would be a failure.
        for (std::size_t i = 0; total < 250000; ++i) {
            const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(schedule[i % schedule.size()]), out.size() - total));
            const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
            ASSERT_GT(got, 0);
            if (got >= 65536) {
                // Of a long read, the last 65536 bytes survive, with the oldest of them at index
                // 0.
                std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(total) + got - 65536, 65536, ring.begin());
                ringPosition = 0;
            } else {
                for (std::int32_t k = 0; k < got; ++k) {
                    ring[ringPosition] = out[total + static_cast<std::size_t>(k)];
                    ringPosition = (ringPosition + 1) % 65536;
                }
            }
            total += static_cast<std::size_t>(got);
        }
        fw::MemoryInputStream secondSource(second);
        stream.Reset(secondSource, INT64_MAX);
        // The ring is passed in index order, not turned to ringPosition, because Reset sets the
        // position back to 0. After reads of 100 bytes up to 250000, the newest byte is at index
        // 53391, yet distance 1 then means index 65535.
        const Bytes expected = ReferenceDecode(second, ring);
        Bytes again(expected.size());
        ASSERT_EQ(stream.Read(again, 0, static_cast<std::int32_t>(again.size())), static_cast<std::int32_t>(again.size()));
        EXPECT_EQ(again, expected);
    }
}

TEST(Lz4BlockReadStream, ReadsThroughAnIstream) {
    const Bytes data = MixedData(100000);
    const Bytes compressed = testsupport::CompressLz4Block(data);
    fw::MemoryInputStream source(compressed);
    fw::Lz4BlockReadStream block(source, INT64_MAX);
    std::istream in(&block);
    Bytes out(data.size());
    // A short first read leaves the decoder in the middle of its data, and the second has to carry
    // on from there.
    in.read(reinterpret_cast<char*>(out.data()), 10);
    in.read(reinterpret_cast<char*>(out.data() + 10), static_cast<std::streamsize>(out.size() - 10));
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(out.size() - 10));
    EXPECT_EQ(out, data);
    // Exactly all bytes were taken, so the next one must report the end.
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

TEST(Lz4BlockReadStream, ReadsAnOffsetSplitAcrossTheStagingRefill) {
    // Token, one extension byte and 125 literals fill staging bytes 0-126: the offset's low byte
    // is the last staged byte and its high byte arrives with the next refill.
    const Bytes literals = Pattern(125, 3);
    Bytes block;
    AppendSequence(block, literals, 100, 40);
    AppendSequence(block, Pattern(5, 9), 0, 0);
    // Guards the layout the test relies on: 1 token + 1 extension byte + 125 literals put the
    // offset's low byte at index 127.
    ASSERT_EQ(block[127], 100);
    Bytes expected = literals;
    for (int i = 0; i < 40; ++i) {
        expected.push_back(expected[expected.size() - 100]);
    }
    const Bytes tail = Pattern(5, 9);
    expected.insert(expected.end(), tail.begin(), tail.end());
    // 125 ends a read exactly after the literals; 126 adds the first byte of the match.
    for (const std::int32_t piece : {1, 125, 126, 1000}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(DecodeInPieces(block, piece, expected.size()), expected);
    }
}

TEST(Lz4BlockReadStream, DeliversLongLiteralRunsPartlyStagedPartlyDirect) {
    // 400 literals need a token and two extension bytes, 255 and 130, so 128 staged bytes hold
    // just the first 125 of them. The remainder has to come from further source reads.
    for (const std::size_t length : {200u, 400u, 5000u}) {
        SCOPED_TRACE(length);
        const Bytes literals = Pattern(length, 1);
        Bytes block;
        AppendSequence(block, literals, 0, 0);
        EXPECT_EQ(DecodeInPieces(block, 100000, length), literals);
        EXPECT_EQ(DecodeInPieces(block, 300, length), literals);
    }
}

TEST(Lz4BlockReadStream, RepeatsTheLastByteForOffsetOne) {
    Bytes block;
    // One literal and a match of 100 that overlaps itself give 101 bytes.
    AppendSequence(block, {'A'}, 1, 100);
    Bytes expected(101, 'A');
    EXPECT_EQ(DecodeInPieces(block, 1, expected.size()), expected);
    EXPECT_EQ(DecodeInPieces(block, 1000, expected.size()), expected);
}

TEST(Lz4BlockReadStream, CopiesAMatchThatStartsInTheRingAndContinuesInTheCurrentRead) {
    Bytes block;
    const Bytes first = Pattern(50, 5);
    AppendSequence(block, first, 30, 60);
    Bytes expected = first;
    for (int i = 0; i < 60; ++i) {
        expected.push_back(expected[expected.size() - 30]);
    }
    // Reads of 45 and 20 bytes put the match's source partly in the previous read's output.
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(expected.size());
    std::size_t total = 0;
    // The second read delivers the last 5 literals and 15 match bytes. The third starts at output
    // byte 65, whose source is byte 35: bytes 35-44 come from the first read, 45-64 from the
    // second and 65-79 from the third itself.
    for (const std::int32_t piece : {45, 20, 1000}) {
        const std::int32_t room = static_cast<std::int32_t>(std::min<std::size_t>(piece, out.size() - total));
        total += static_cast<std::size_t>(stream.Read(out, static_cast<std::int32_t>(total), room));
    }
    EXPECT_EQ(out, expected);
}

TEST(Lz4BlockReadStream, FindsOldBytesAfterAReadThatReplacedTheWholeRing) {
    const Bytes literals = Pattern(70000, 11);
    Bytes block;
    AppendSequence(block, literals, 65535, 4);
    Bytes expected = literals;
    for (int i = 0; i < 4; ++i) {
        expected.push_back(expected[expected.size() - 65535]);
    }
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(expected.size());
    // 70000 bytes replace the whole ring, which then holds output bytes 4464 to 69999. The match
    // starts at 70000 - 65535 = 4465, the second oldest byte still kept.
    ASSERT_EQ(stream.Read(out, 0, 70000), 70000);
    ASSERT_EQ(stream.Read(out, 70000, 4), 4);
    EXPECT_EQ(out, expected);
}

TEST(Lz4BlockReadStream, WrapsTheRingPosition) {
    // Many small reads move the ring position round the ring before a far match.
    Bytes block;
    const Bytes literals = Pattern(100000, 2);
    // The match begins at output byte 100000 - 65000 = 35000. The write position has by then gone
    // round to index 34464, so the source lies just ahead of it and has not been overwritten.
    AppendSequence(block, literals, 65000, 300);
    Bytes expected = literals;
    for (int i = 0; i < 300; ++i) {
        expected.push_back(expected[expected.size() - 65000]);
    }
    EXPECT_EQ(DecodeInPieces(block, 999, expected.size()), expected);
}

TEST(Lz4BlockReadStream, ZeroCountReadsChangeNothing) {
    const Bytes data = MixedData(5000);
    const Bytes compressed = testsupport::CompressLz4Block(data);
    fw::MemoryInputStream source(compressed);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(data.size());
    // An empty read before any data must not start or end the stream; the loop repeats this
    // between real reads.
    EXPECT_EQ(stream.Read(out, 0, 0), 0);
    std::size_t total = 0;
    while (total < out.size()) {
        EXPECT_EQ(stream.Read(out, static_cast<std::int32_t>(total), 0), 0);
        const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), 333 < static_cast<std::int32_t>(out.size() - total) ? 333 : static_cast<std::int32_t>(out.size() - total));
        ASSERT_GT(got, 0);
        total += static_cast<std::size_t>(got);
    }
    EXPECT_EQ(out, data);
    // After the end, a read with room for data returns 0.
    EXPECT_EQ(stream.Read(out, 0, 10), 0);
}

TEST(Lz4BlockReadStream, EndsQuietlyWhereTheDataEnds) {
    const Bytes data = MixedData(20000);
    Bytes compressed = testsupport::CompressLz4Block(data);
    // Cutting the block in half will usually stop inside a sequence. No error is expected, just
    // output that is a shorter but correct beginning of the data.
    compressed.resize(compressed.size() / 2);
    const Bytes decoded = DecodeInPieces(compressed, 777, data.size());
    ASSERT_LT(decoded.size(), data.size());
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), data.begin()));
}

TEST(Lz4BlockReadStream, TakesNoMoreThanTheSourceLength) {
    Bytes block;
    AppendSequence(block, Pattern(20, 4), 0, 0);
    Bytes withTrailer = block;
    // Without the length limit, 0x10 and 'Z' would be taken as the offset of a match after the 20
    // literals, and more output would follow.
    withTrailer.insert(withTrailer.end(), {0x10, 'Z', 0x01, 0x00});
    fw::MemoryInputStream source(withTrailer);
    fw::Lz4BlockReadStream stream(source, static_cast<std::int64_t>(block.size()));
    Bytes out(64);
    EXPECT_EQ(stream.Read(out, 0, 64), 20);
    EXPECT_EQ(stream.Read(out, 0, 64), 0);
}

TEST(Lz4BlockReadStream, RejectsOffsetZero) {
    // The token announces one literal and a match of 4. The two zero bytes are its offset, and
    // distance 0 would make a byte its own source.
    Bytes block{0x10, 'A', 0x00, 0x00};
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(64);
    EXPECT_THROW(stream.Read(out, 0, 64), fw::ContentLoadError);
}

TEST(Lz4BlockReadStream, RejectsOffsetZeroThroughAnIstream) {
    Bytes block{0x10, 'A', 0x00, 0x00};
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    std::istream in(&stream);
    // std::istream catches what its buffer throws and sets badbit; with badbit in the exception
    // mask it rethrows the original error, which would otherwise be lost.
    in.exceptions(std::ios::badbit);
    char out[16];
    EXPECT_THROW(in.read(out, 16), fw::ContentLoadError);
}

TEST(Lz4BlockReadStream, ChecksItsArgumentsAndState) {
    Bytes block{0x10, 'A'};
    fw::MemoryInputStream source(block);
    fw::Lz4BlockReadStream stream(source, INT64_MAX);
    Bytes out(8);
    EXPECT_THROW(stream.Read(out, -1, 1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(stream.Read(out, 0, -1), fw::ArgumentOutOfRangeError);
    // 4 + 5 passes the end of the 8-byte buffer, although each argument alone would fit.
    EXPECT_THROW(stream.Read(out, 4, 5), fw::ArgumentOutOfRangeError);
    // A default span has a null data pointer, which is reported as a null argument and not as a
    // range error.
    EXPECT_THROW(stream.Read(std::span<std::uint8_t>(), 0, 1), fw::ArgumentNullError);
    // Length, position, seeking and writing are refused by error, matching the CanSeek and
    // CanWrite answers below.
    EXPECT_THROW(stream.Length(), fw::NotSupportedError);
    EXPECT_THROW(stream.Position(), fw::NotSupportedError);
    EXPECT_THROW(stream.SetPosition(0), fw::NotSupportedError);
    EXPECT_THROW(stream.Seek(0, std::ios_base::beg), fw::NotSupportedError);
    EXPECT_THROW(stream.SetLength(0), fw::NotSupportedError);
    EXPECT_THROW(stream.Write(out, 0, 1), fw::NotSupportedError);
    EXPECT_TRUE(stream.CanRead());
    EXPECT_FALSE(stream.CanSeek());
    EXPECT_FALSE(stream.CanWrite());
    stream.Dispose();
    EXPECT_THROW(stream.Read(out, 0, 1), fw::InvalidOperationError);
    // A stream without a source, whether disposed or default-constructed, refuses reads with the
    // same error type.
    fw::Lz4BlockReadStream unset;
    EXPECT_THROW(unset.Read(out, 0, 1), fw::InvalidOperationError);
}

TEST(Lz4BlockReadStream, ResetKeepsThePreviousOutputAsHistory) {
    Bytes first;
    AppendSequence(first, Pattern(10, 6), 0, 0);
    // The ring position starts again at 0, so the first block's byte k sits 65536 - k back.
    Bytes second;
    // Distance 65535 from position 0 is ring index 1, so the 9 bytes copied are bytes 1 to 9 of
    // the first block. Byte 0 would need distance 65536, which does not fit the 16-bit offset.
    AppendSequence(second, {}, 65535, 9);
    fw::MemoryInputStream firstSource(first);
    fw::MemoryInputStream secondSource(second);
    fw::Lz4BlockReadStream stream(firstSource, INT64_MAX);
    Bytes out(10);
    ASSERT_EQ(stream.Read(out, 0, 10), 10);
    stream.Reset(secondSource, INT64_MAX);
    Bytes again(9);
    ASSERT_EQ(stream.Read(again, 0, 9), 9);
    const Bytes previous = Pattern(10, 6);
    EXPECT_EQ(again, Bytes(previous.begin() + 1, previous.end()));
}

}  // namespace
