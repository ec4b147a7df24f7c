/*
 * Feeds malformed LZX data to the frame stream and the decompressor and checks that they fail in
 * the expected way. Bad input comes from three sources: sound output of LzxWriter that is cut,
 * damaged or decoded with wrong sizes, block descriptions that LzxWriter encodes although they
 * break the format, and bit streams put together by hand and wrapped by OneFrame. The Decode
 * helpers run them through LzxFrameStream, where failure means ContentLoadError. The last tests
 * call LzxDecompressor directly, which reports a bad window size by LzxDecoderError and a bad
 * frame by returning -1.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "framework/content/ContentLoadError.h"
#include "framework/content/LzxDecoderError.h"
#include "framework/content/LzxDecompressor.h"
#include "framework/content/LzxFrameStream.h"
#include "framework/content/MemoryInputStream.h"
#include "tools/writers/LzxBitWriter.h"
#include "tools/writers/LzxWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::LzxBitWriter;
using testsupport::LzxWriter;
using BlockType = LzxWriter::BlockType;

Bytes Decode(const Bytes& compressed, std::int32_t decompressedSize, std::int64_t compressedSize) {
    fw::MemoryInputStream source(compressed);
    // The stream is built before the output buffer, so a size that its constructor refuses never
    // reaches the allocation. With -1 the cast would otherwise ask the vector for an impossible
    // length and raise the wrong exception type.
    fw::LzxFrameStream stream(source, decompressedSize, compressedSize);
    Bytes out(static_cast<std::size_t>(decompressedSize));
    // Shrinks the buffer to what one Read delivered, so a short result shows up as a size
    // difference instead of trailing zeros.
    out.resize(static_cast<std::size_t>(stream.Read(out, 0, decompressedSize)));
    return out;
}

Bytes Decode(const Bytes& compressed, std::int32_t decompressedSize) {
    return Decode(compressed, decompressedSize, static_cast<std::int64_t>(compressed.size()));
}

Bytes SampleData(std::size_t size) {
    std::mt19937 random(17);
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        // About two thirds of the bytes after the first 65 repeat one from 1 to 64 places back,
        // which gives the compressor matches to find. The smallest index, at i = 65, is 65 - 1 -
        // 63 = 1. The fixed seed keeps the data the same on each run.
        data[i] = i > 64 && random() % 3 != 0 ? data[i - 1 - random() % 64] : static_cast<std::uint8_t>(random() % 40);
    }
    return data;
}

// One frame (long header) around the given bit stream.
Bytes OneFrame(LzxBitWriter& bits, std::uint32_t frameSize) {
    const Bytes body = bits.Take();
    // The marker 0xFF is followed by the decompressed and the compressed size, both 16 bits with
    // the high byte first: 40000 is 0x9C40 and becomes 0x9C, 0x40. Neither size may exceed 65535,
    // since the casts drop higher bits.
    Bytes frame{0xFF, static_cast<std::uint8_t>(frameSize >> 8), static_cast<std::uint8_t>(frameSize),
                static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

TEST(LzxFrameStream, RejectsAPayloadOfAnotherSizeThanAnnounced) {
    const Bytes data = SampleData(70000);
    const Bytes compressed = LzxWriter::Compress(data, {});
    // Proves the data sound first, so the failures below come from the announced sizes alone.
    ASSERT_EQ(Decode(compressed, 70000), data);
    EXPECT_THROW(Decode(compressed, 70001), fw::ContentLoadError);
    EXPECT_THROW(Decode(compressed, 69999), fw::ContentLoadError);
    EXPECT_THROW(Decode(compressed, 0), fw::ContentLoadError);
    EXPECT_THROW(Decode(compressed, -1), fw::ContentLoadError);
    // A compressed size that ends the frames early.
    EXPECT_THROW(Decode(compressed, 70000, 10), fw::ContentLoadError);
    EXPECT_THROW(Decode(compressed, 70000, 0), fw::ContentLoadError);
    // When no output is announced, even a negative compressed size counts as an empty payload and
    // not as an error.
    EXPECT_EQ(Decode(compressed, 0, -14), Bytes{});
}

TEST(LzxFrameStream, RejectsEveryTruncation) {
    const Bytes data = SampleData(70000);
    const Bytes compressed = LzxWriter::Compress(data, {});
    // The step grows with the length: 0 to 7 are all tried, then 9, 11 and so on in widening
    // steps. This covers cuts inside the first header densely without decoding thousands of
    // prefixes.
    for (std::size_t length = 0; length < compressed.size(); length += 1 + length / 7) {
        SCOPED_TRACE(length);
        const Bytes cut(compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(length));
        // Whether the compressed size is told truly or as the whole payload's.
        EXPECT_THROW(Decode(cut, 70000), fw::ContentLoadError);
        EXPECT_THROW(Decode(cut, 70000, static_cast<std::int64_t>(compressed.size())), fw::ContentLoadError);
    }
}

TEST(LzxFrameStream, EndsAtAnIncompleteFrameHeaderWithoutAllocatingTheForgedSize) {
    // A long header takes five bytes and a short one two, so both inputs stop inside a header.
    // That is a plain end of data, which agrees with an announced size of 0.
    EXPECT_EQ(Decode({0xFF, 0x10}, 0), Bytes{});
    EXPECT_EQ(Decode({0x12}, 0), Bytes{});
    // A forged size near 2 GiB with a few bytes behind it fails at once.
    EXPECT_THROW(Decode({0xFF, 0x10, 0x00}, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()),
                 fw::ContentLoadError);
    // Frame sizes of 0 end the payload.
    EXPECT_EQ(Decode({0xFF, 0x00, 0x00, 0x00, 0x10}, 0), Bytes{});
    EXPECT_EQ(Decode({0x00, 0x00, 0x12, 0x34}, 0), Bytes{});
}

TEST(LzxFrameStream, RejectsMatchOffsetsOfZeroAndBeyondTheWindow) {
    for (const std::uint32_t offset : {0u, 65537u, 70000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(offset);
        std::vector<LzxWriter::Block> blocks(2);
        blocks[0].type = BlockType::Uncompressed;
        blocks[0].stored = {1, 2, 3, 4};
        blocks[0].repeatedOffsets = {offset, 1, 1};
        // The match of length 3 with offset code 0 uses the first repeated offset, so the offset
        // under test is applied here. The sizes add up to the announced 8 (4 stored, 1 literal, 3
        // matched), leaving the offset as the only fault.
        blocks[1].tokens = {{0, 'a', 0}, {3, 0, 0}};
        EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(blocks, {}), 8), fw::ContentLoadError);
    }
    // Sound repeated offsets from an uncompressed block are used as they stand.
    std::vector<LzxWriter::Block> blocks(2);
    blocks[0].type = BlockType::Uncompressed;
    blocks[0].stored = {1, 2, 3, 4};
    blocks[0].repeatedOffsets = {7, 2, 4};
    // Code 1 picks the second repeated offset, 2. After 1 2 3 4 a, the three bytes copied from two
    // places back are 4, a, 4; the last one repeats a byte that this same match wrote.
    blocks[1].tokens = {{0, 'a', 0}, {3, 0, 1}};
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, {}), 8), (Bytes{1, 2, 3, 4, 'a', 4, 'a', 4}));
}

TEST(LzxFrameStream, RejectsAMatchThatRunsPastItsBlockOrFrame) {
    std::vector<LzxWriter::Block> pastBlock(2);
    pastBlock[0].tokens = {{0, 'a', 0}, {0, 'b', 0}, {0, 'c', 0}, {0, 'd', 0}, {3, 0, 3 + 2}};
    // Four literals and a match of 3 make 7 bytes in a block declared as 5. The match offset is
    // valid (code 5 means 5 - 2 = 3) and both blocks add up to the announced 7, so only the block
    // limit is broken.
    pastBlock[0].length = 5;
    pastBlock[1].tokens = {{0, 'e', 0}, {0, 'f', 0}};
    EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(pastBlock, {}), 7), fw::ContentLoadError);

    std::vector<LzxWriter::Block> pastFrame(1);
    for (int i = 0; i < 32767; ++i) {
        pastFrame[0].tokens.push_back({0, static_cast<std::uint8_t>(i), 0});
    }
    // The match starts at the last byte of a 32768-byte frame and would end at 32770. Its offset,
    // 102 - 2 = 100, lies well within the bytes already written.
    pastFrame[0].tokens.push_back({3, 0, 100 + 2});
    EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(pastFrame, {}), 32770), fw::ContentLoadError);
}

TEST(LzxFrameStream, RejectsCodeLengthsThatAreNoPrefixCode) {
    std::vector<LzxWriter::Block> blocks(1);
    blocks[0].tokens = {{0, 'a', 0}, {0, 'b', 0}};
    // One-bit codes have room for two symbols, so giving length 1 to the whole main tree
    // oversubscribes it.
    blocks[0].mainLengths = std::vector<std::uint8_t>(LzxWriter::MainElements, 1);
    EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(blocks, {}), 2), fw::ContentLoadError);

    // No codes at all: the first symbol cannot be decoded.
    blocks[0].mainLengths = std::vector<std::uint8_t>(LzxWriter::MainElements, 0);
    EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(blocks, {}), 2), fw::ContentLoadError);

    // An incomplete code decodes what it holds and fails on what it does not.
    std::vector<std::uint8_t> partial(LzxWriter::MainElements, 0);
    // Two codes of 2 bits use half of the code space. That is accepted as long as the data holds
    // only those two codes.
    partial['a'] = 2;
    partial['b'] = 2;
    blocks[0].mainLengths = partial;
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, {}), 2), (Bytes{'a', 'b'}));
    LzxBitWriter bits;
    bits.Put(0, 1);
    bits.Put(1, 3);
    bits.Put(0, 16);
    bits.Put(1, 8);
    // Pretree: symbols 0 and 18 with one bit each.
    for (int i = 0; i < 20; ++i) {
        bits.Put(i == 0 || i == 18 ? 1 : 0, 4);
    }
    // Nothing is put after the first pretree, so the main tree gets no lengths that could encode
    // the one announced byte.
    EXPECT_THROW(Decode(OneFrame(bits, 1), 1), fw::ContentLoadError);

    blocks[0].type = BlockType::Aligned;
    // Dropping the explicit main lengths leaves the aligned tree as the faulty one: three one-bit
    // codes where two fit.
    blocks[0].mainLengths.reset();
    blocks[0].alignedLengths = std::array<std::uint8_t, 8>{1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_THROW(Decode(LzxWriter::EncodeBlocks(blocks, {}), 2), fw::ContentLoadError);
}

TEST(LzxFrameStream, RejectsACodeLengthRunPastTheEndOfItsTree) {
    LzxBitWriter bits;
    bits.Put(0, 1);      // no translation
    bits.Put(1, 3);      // verbatim
    bits.Put(0, 16);
    bits.Put(10, 8);
    // Pretree: symbols 17 and 18, one bit each (codes 0 and 1).
    for (int i = 0; i < 20; ++i) {
        bits.Put(i == 17 || i == 18 ? 1 : 0, 4);
    }
    // Each run covers 20 + 31 = 51 entries. Five runs reach 255, still inside the first section of
    // 256, and the sixth would reach 306.
    for (int run = 0; run < 6; ++run) {
        bits.Put(1, 1);   // symbol 18
        bits.Put(31, 5);  // 51 zeros: the sixth run passes entry 256
    }
    EXPECT_THROW(Decode(OneFrame(bits, 10), 10), fw::ContentLoadError);
}

TEST(LzxFrameStream, RejectsPretreesWhoseLongCodesOverflowTheTable) {
    LzxBitWriter bits;
    bits.Put(0, 1);
    bits.Put(1, 3);
    bits.Put(0, 16);
    bits.Put(10, 8);
    for (int i = 0; i < 20; ++i) {
        // Twenty codes of 15 bits take 20 of 32768 code values, so this pretree is far from
        // complete rather than oversubscribed.
        bits.Put(15, 4);
    }
    for (int i = 0; i < 40; ++i) {
        // Supplies bits behind the pretree, so that decoding has codes to look up instead of
        // meeting the end of the frame at once.
        bits.Put(0x5A5A, 16);
    }
    EXPECT_THROW(Decode(OneFrame(bits, 10), 10), fw::ContentLoadError);
}

TEST(LzxFrameStream, RejectsUnknownBlockTypes) {
    // The three-bit type field can hold 0 to 7, and 1, 2 and 3 are the verbatim, aligned and
    // uncompressed blocks. These are the remaining values.
    for (const std::uint32_t type : {0u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(type);
        LzxBitWriter bits;
        bits.Put(0, 1);
        bits.Put(type, 3);
        bits.Put(0, 16);
        bits.Put(4, 8);
        bits.Put(0, 32);
        EXPECT_THROW(Decode(OneFrame(bits, 4), 4), fw::ContentLoadError);
    }
}

TEST(LzxFrameStream, RejectsAFrameThatWouldWrapTheWindow) {
    // Two stored frames of 40000 bytes: the second would run past the 64 KiB window's end.
    LzxBitWriter first;
    first.Put(0, 1);
    first.Put(3, 3);
    // The 24-bit block size goes out as its upper 16 bits and its low 8: 312 * 256 + 128 = 80000.
    // One block thus spans both frames, which is why the second frame holds bare bytes without a
    // block header.
    first.Put(80000 >> 8, 16);
    first.Put(80000 & 0xFF, 8);
    first.AlignForStoredBytes();
    for (int i = 0; i < 3; ++i) {
        first.PutUInt32(1);
    }
    for (int i = 0; i < 40000; ++i) {
        first.PutByte(static_cast<std::uint8_t>(i));
    }
    LzxBitWriter second;
    for (int i = 0; i < 40000; ++i) {
        second.PutByte(static_cast<std::uint8_t>(i));
    }
    Bytes payload = OneFrame(first, 40000);
    const Bytes tail = OneFrame(second, 40000);
    // The first frame decodes by itself, so a frame of 40000 bytes is acceptable and the failure
    // below is due to the second, which would end at 80000 in a window of 65536.
    EXPECT_EQ(Decode(payload, 40000).size(), 40000u);
    payload.insert(payload.end(), tail.begin(), tail.end());
    EXPECT_THROW(Decode(payload, 80000), fw::ContentLoadError);
}

TEST(LzxFrameStream, RejectsStoredBytesOrRepeatedOffsetsPastTheFrame) {
    LzxBitWriter bits;
    bits.Put(0, 1);
    bits.Put(3, 3);
    bits.Put(0, 16);
    bits.Put(100, 8);
    bits.AlignForStoredBytes();
    bits.PutUInt32(1);
    bits.PutUInt32(1);
    // An uncompressed block starts with three 32-bit repeated offsets; this frame ends after two.
    EXPECT_THROW(Decode(OneFrame(bits, 100), 100), fw::ContentLoadError);

    LzxBitWriter shortRun;
    shortRun.Put(0, 1);
    shortRun.Put(3, 3);
    shortRun.Put(0, 16);
    shortRun.Put(100, 8);
    shortRun.AlignForStoredBytes();
    for (int i = 0; i < 3; ++i) {
        shortRun.PutUInt32(1);
    }
    // One byte fewer than the 100 that the block header and the frame header promise.
    for (int i = 0; i < 99; ++i) {
        shortRun.PutByte(7);
    }
    EXPECT_THROW(Decode(OneFrame(shortRun, 100), 100), fw::ContentLoadError);
}

TEST(LzxFrameStream, FailsCleanlyOnDamagedBytes) {
    // Whatever a damaged byte does, the result is the announced size or ContentLoadError.
    const Bytes data = SampleData(70000);
    LzxWriter::Options options;
    options.blockTypes = {BlockType::Aligned, BlockType::Verbatim, BlockType::Uncompressed};
    // Blocks of 20000 bytes do not line up with frames of 32768, so damage can also hit blocks
    // that continue in a later frame.
    options.blockLength = 20000;
    options.translationSize = 30000;
    const Bytes compressed = LzxWriter::Compress(data, options);
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = compressed;
        const std::size_t at = random() % damaged.size();
        // The mask runs from 1 to 255 and is never 0, so the chosen byte really changes.
        damaged[at] = static_cast<std::uint8_t>(damaged[at] ^ (1u + random() % 255));
        SCOPED_TRACE(at);
        try {
            EXPECT_EQ(Decode(damaged, 70000).size(), 70000u);
        } catch (const fw::ContentLoadError&) {
        }
    }
}

TEST(LzxDecompressor, OffersWindowsOfFifteenToTwentyOneBits) {
    EXPECT_THROW(fw::LzxDecompressor(14), fw::LzxDecoderError);
    EXPECT_THROW(fw::LzxDecompressor(22), fw::LzxDecoderError);
    EXPECT_THROW(fw::LzxDecompressor(-1), fw::LzxDecoderError);
    for (std::int32_t bits = 15; bits <= 21; ++bits) {
        // The window size is two to the power of the argument, from 32768 for 15 to 2097152 for
        // 21.
        EXPECT_EQ(fw::LzxDecompressor(bits).WindowSize(), 1u << static_cast<std::uint32_t>(bits));
    }
}

TEST(LzxDecompressor, HasTheFormatsPositionSlots) {
    // Each base is the previous one plus two to the power of the previous slot's extra bits: slot
    // 4 starts at 4 with one extra bit, so slot 5 starts at 6.
    const std::uint32_t bases[] = {0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192};
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(fw::LzxDecompressor::PositionBase(slot), bases[slot]);
    }
    // Slot 31 has 14 extra bits and so ends at 49152 + 16384 = 65536, which makes 32 slots enough
    // for a 64 KiB window.
    EXPECT_EQ(fw::LzxDecompressor::PositionBase(31), 49152u);
    EXPECT_EQ(fw::LzxDecompressor::PositionExtraBits(3), 0u);
    EXPECT_EQ(fw::LzxDecompressor::PositionExtraBits(4), 1u);
    EXPECT_EQ(fw::LzxDecompressor::PositionExtraBits(35), 16u);
    // From slot 36 on the extra bits stay at 17, so the bases grow by a constant 131072, as from
    // slot 49 to slot 50 below.
    EXPECT_EQ(fw::LzxDecompressor::PositionExtraBits(36), 17u);
    EXPECT_EQ(fw::LzxDecompressor::PositionExtraBits(51), 17u);
    EXPECT_EQ(fw::LzxDecompressor::PositionBase(49), 1966080u);
    EXPECT_EQ(fw::LzxDecompressor::PositionBase(50), 2097152u);
}

TEST(LzxDecompressor, LeavesTheOutputAsItWasWhenAFrameFails) {
    fw::LzxDecompressor decoder(16);
    // The bytes already present reveal both leftovers of a failed frame and an output that was
    // cleared. The failure is told by the return value and FailureReason, not by an exception.
    Bytes output{9, 9};
    const Bytes garbage{0x00, 0xE0, 0xFF, 0xFF};
    EXPECT_EQ(decoder.DecodeBlock(garbage, output, 100), -1);
    EXPECT_EQ(output, (Bytes{9, 9}));
    EXPECT_FALSE(decoder.FailureReason().empty());
}

}  // namespace
