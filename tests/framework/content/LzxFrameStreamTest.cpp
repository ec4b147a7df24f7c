#include "framework/content/LzxFrameStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/LzxPayloadStream.h"
#include "framework/content/MemoryInputStream.h"
#include "tools/writers/LzxBitWriter.h"
#include "tools/writers/LzxWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::LzxBitWriter;
using testsupport::LzxWriter;
using BlockType = LzxWriter::BlockType;
using Token = LzxWriter::Token;

// Text-like runs, repeats at every distance and incompressible stretches.
Bytes MixedData(std::size_t size, std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    Bytes data;
    data.reserve(size);
    while (data.size() < size) {
        const std::uint32_t kind = random() % 4;
        const std::size_t length = 1 + random() % 600;
        for (std::size_t i = 0; i < length && data.size() < size; ++i) {
            if (kind == 0) {
                data.push_back(static_cast<std::uint8_t>(random()));
            } else if (kind == 1 || data.size() < 1000) {
                data.push_back(static_cast<std::uint8_t>("floor room door sprite "[i % 23]));
            } else {
                const std::size_t distance = 1 + random() % std::min<std::size_t>(data.size(), 65533);
                data.push_back(data[data.size() - distance]);
            }
        }
    }
    return data;
}

Bytes Decode(const Bytes& compressed, std::int32_t decompressedSize) {
    fw::MemoryInputStream source(compressed);
    fw::LzxFrameStream stream(source, decompressedSize, static_cast<std::int64_t>(compressed.size()));
    Bytes out(static_cast<std::size_t>(decompressedSize) + 1);
    const std::int32_t got = stream.Read(out, 0, static_cast<std::int32_t>(out.size()));
    out.resize(static_cast<std::size_t>(got));
    return out;
}

std::int32_t SizeOf(const Bytes& data) { return static_cast<std::int32_t>(data.size()); }

struct Frame {
    bool longHeader;
    std::uint32_t decompressedSize;
    std::uint32_t compressedSize;
};

std::vector<Frame> FramesOf(const Bytes& compressed) {
    std::vector<Frame> frames;
    std::size_t at = 0;
    while (at + 2 <= compressed.size()) {
        Frame frame{compressed[at] == 0xFF, 32768, 0};
        if (frame.longHeader) {
            frame.decompressedSize = static_cast<std::uint32_t>(compressed[at + 1] << 8 | compressed[at + 2]);
            frame.compressedSize = static_cast<std::uint32_t>(compressed[at + 3] << 8 | compressed[at + 4]);
            at += 5;
        } else {
            frame.compressedSize = static_cast<std::uint32_t>(compressed[at] << 8 | compressed[at + 1]);
            at += 2;
        }
        at += frame.compressedSize;
        frames.push_back(frame);
    }
    return frames;
}

// Frames assembled by hand from the format's definition, not by the project's writer: each field's
// bits are listed, packed most significant bit first into 16-bit little-endian words. A pretree is
// 20 lengths of 4 bits, then codes for its symbols (0-16: length = (old - symbol) mod 17, 17: 4 + n
// zeros (4 bits), 18: 20 + n zeros (5 bits)); codes are canonical, shorter first, by symbol.
// Window 2^16: a main tree of 512 symbols, 256 + slot * 8 + length header.
TEST(LzxFrameStream, DecodesHandAssembledFramesOfEveryBlockType) {
    struct Case {
        const char* name;
        Bytes compressed;
        std::string expected;
    };
    const std::vector<Case> cases{
        // Verbatim block of 15 bytes. Header: no call translation (1 bit 0), type 1 (3 bits), size
        // (24 bits). Main tree 'a' 'b' 'c' and symbol 295 (slot 4, length header 7), 2 bits each:
        // 00 01 10 11. Section 0-255: pretree {15: 0, 18: 1}: 18+31, 18+26, 15, 15, 15, 18+31,
        // 18+31, 18+14, 18+0. Section 256-511: pretree {15: 0, 17: 10, 18: 11}: 18+19, 15, 18+31 (4
        // times), 17+8. Length tree {3, 4} of 1 bit: pretree {0: 0, 16: 10, 18: 11}: 0, 0, 0, 16, 16,
        // 18+31 (4 times), 18+20. Data: a b c, then 295 with length symbol 3 (length 7 + 3 + 2 = 12)
        // and the slot's extra bit 1 (offset 4 - 2 + 1 = 3).
        {"verbatim",
         {0xFF, 0x00, 0x0F, 0x00, 0x34,  // long frame header: 15 bytes out, 52 bytes in
          0x00, 0x10, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x0F, 0x01, 0x1F, 0xFA, 0x74, 0xFF,
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44, 0x20, 0xDF, 0x1C, 0xFF, 0xFF, 0x40, 0xFF, 0x00, 0x80,
          0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0xFF, 0xAF, 0xFF, 0xFF, 0x36, 0xE8, 0x00, 0x80},
         "abcabcabcabcabc"},
        // Aligned-offset block of 20 bytes: type 2, then the aligned tree's 8 lengths of 3 bits
        // (2 1 3 3 0 0 0 0: symbol 1 is "0", 0 "10", 2 "110", 3 "111"). Main tree 'a' 'b', 263 (slot 0,
        // header 7) and 323 (slot 8, header 3), 2 bits each. Sections as above; length tree {4, 5}.
        // Data: b a; 263 with length symbol 4: 13 bytes at the first repeated offset (1); 323: 5
        // bytes, slot 8 has 3 extra bits, all from the aligned tree: symbol 1, offset 16 - 2 + 1 = 15.
        {"aligned offset",
         {0xFF, 0x00, 0x14, 0x00, 0x38,  // 20 bytes out, 56 bytes in
          0x00, 0x20, 0x44, 0x01, 0x00, 0x5B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x10, 0xFE, 0x0F,
          0xFF, 0x8F, 0xC0, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x41, 0x04, 0xFC, 0x1B, 0xFF, 0x8F,
          0xEF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x12, 0xFF, 0x80, 0xFF, 0xFF, 0x69, 0xFE,
          0x00, 0x30},
         "baaaaaaaaaaaaaabaaaa"},
        // Two uncompressed blocks. Header bits (type 3, size 5) fill 28 bits; the rest of the word is
        // padding, then the repeated offsets 1, 1, 1 as 32-bit little-endian values, the 5 bytes, and
        // a pad byte after the odd block. The second header (type 3, size 3) takes 27 bits of two
        // words, then offsets 2, 3, 4 and its 3 bytes.
        {"uncompressed",
         {0xFF, 0x00, 0x08, 0x00, 0x29,  // 8 bytes out, 41 bytes in
          0x00, 0x30, 0x50, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
          'H', 'e', 'l', 'l', 'o', 0x00,
          0x00, 0x60, 0x60, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
          'L', 'Z', 'X'},
         "HelloLZX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected(c.expected.begin(), c.expected.end());
        EXPECT_EQ(Decode(c.compressed, SizeOf(expected)), expected);
    }
}

TEST(LzxFrameStream, RoundTripsEveryBlockKindAndBlockLength) {
    const Bytes data = MixedData(150001);
    struct Case {
        const char* name;
        std::vector<BlockType> types;
        std::uint32_t blockLength;
    };
    const Case cases[] = {
        {"verbatim", {BlockType::Verbatim}, 3 * 32768},
        {"aligned", {BlockType::Aligned}, 3 * 32768},
        {"uncompressed", {BlockType::Uncompressed}, 3 * 32768},
        {"mixed, blocks spanning frames", {BlockType::Verbatim, BlockType::Aligned, BlockType::Uncompressed}, 40001},
        {"mixed, short odd blocks", {BlockType::Uncompressed, BlockType::Aligned, BlockType::Verbatim}, 777},
        {"one block per frame", {BlockType::Aligned, BlockType::Uncompressed}, 32768},
    };
    for (const Case& c : cases) {
        for (const bool longHeaders : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (longHeaders ? ", long headers" : ", short headers"));
            LzxWriter::Options options;
            options.blockTypes = c.types;
            options.blockLength = c.blockLength;
            options.longHeaders = longHeaders;
            const Bytes compressed = LzxWriter::Compress(data, options);
            EXPECT_EQ(Decode(compressed, SizeOf(data)), data);
        }
    }
}

TEST(LzxFrameStream, WriterProducesTheConstructsTheRoundTripsRelyOn) {
    // Guards the round trips: without repeated offsets, wide offsets and aligned-tree offsets in
    // the writer's output, those paths of the decoder would go untested.
    const Bytes data = MixedData(150001);
    LzxWriter::Options options;
    options.blockTypes = {BlockType::Aligned};
    const auto blocks = LzxWriter::Tokenize(data, options);
    std::uint32_t byCode[4] = {};
    std::uint32_t longMatches = 0;
    std::uint32_t wideOffsets = 0;
    for (const auto& block : blocks) {
        for (const Token& token : block.tokens) {
            if (token.length != 0) {
                ++byCode[std::min<std::uint32_t>(token.offsetCode, 3)];
                longMatches += token.length >= 9 ? 1 : 0;
                wideOffsets += token.offsetCode > 4096 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(byCode[0], 0u);
    EXPECT_GT(byCode[1], 0u);
    EXPECT_GT(byCode[2], 0u);
    EXPECT_GT(byCode[3], 0u);
    EXPECT_GT(longMatches, 0u);
    EXPECT_GT(wideOffsets, 0u);
}

TEST(LzxFrameStream, UsesShortHeadersForFullFramesAndALongHeaderForTheLastOne) {
    const Bytes data = MixedData(3 * 32768 + 1696);
    const Bytes compressed = LzxWriter::Compress(data, {});
    const std::vector<Frame> frames = FramesOf(compressed);
    ASSERT_EQ(frames.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(frames[static_cast<std::size_t>(i)].longHeader);
    }
    EXPECT_TRUE(frames[3].longHeader);
    EXPECT_EQ(frames[3].decompressedSize, 1696u);
    EXPECT_EQ(Decode(compressed, SizeOf(data)), data);

    LzxWriter::Options longOnly;
    longOnly.longHeaders = true;
    const Bytes allLong = LzxWriter::Compress(data, longOnly);
    for (const Frame& frame : FramesOf(allLong)) {
        EXPECT_TRUE(frame.longHeader);
    }
    EXPECT_EQ(Decode(allLong, SizeOf(data)), data);
}

TEST(LzxFrameStream, RoundTripsEmptyAndTinyPayloads) {
    EXPECT_EQ(Decode({}, 0), Bytes{});
    for (const std::size_t size : {1u, 2u, 6u, 7u, 11u}) {
        const Bytes data = MixedData(size);
        for (const BlockType type : {BlockType::Verbatim, BlockType::Aligned, BlockType::Uncompressed}) {
            LzxWriter::Options options;
            options.blockTypes = {type};
            options.translationSize = 1000;
            EXPECT_EQ(Decode(LzxWriter::Compress(data, options), SizeOf(data)), data);
        }
    }
}

TEST(LzxFrameStream, SkipsThePaddingByteAfterAnOddUncompressedBlock) {
    // An odd block in mid-frame, and an odd block that ends exactly at a frame's end, whose
    // padding byte opens the next frame.
    const Bytes data = MixedData(2 * 32768 + 500);
    std::vector<LzxWriter::Block> blocks(4);
    blocks[0].type = BlockType::Uncompressed;
    blocks[0].stored.assign(data.begin(), data.begin() + 5);
    blocks[1].type = BlockType::Verbatim;
    for (std::size_t i = 5; i < 32768 - 3; ++i) {
        blocks[1].tokens.push_back({0, data[i], 0});
    }
    blocks[2].type = BlockType::Uncompressed;
    blocks[2].stored.assign(data.begin() + 32768 - 3, data.begin() + 2 * 32768 - 2);  // odd, spans frames
    blocks[3].type = BlockType::Aligned;
    for (std::size_t i = 2 * 32768 - 2; i < data.size(); ++i) {
        blocks[3].tokens.push_back({0, data[i], 0});
    }
    ASSERT_EQ(blocks[2].stored.size() % 2, 1u);
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, {}), SizeOf(data)), data);

    std::vector<LzxWriter::Block> lined(2);
    lined[0].type = BlockType::Verbatim;
    lined[0].tokens.push_back({0, data[0], 0});
    lined[1].type = BlockType::Uncompressed;
    lined[1].stored.assign(data.begin() + 1, data.begin() + 32768);  // 32767 bytes, ends at the frame's end
    LzxWriter::Block after;
    after.type = BlockType::Verbatim;
    for (std::size_t i = 32768; i < 32800; ++i) {
        after.tokens.push_back({0, data[i], 0});
    }
    lined.push_back(after);
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(lined, {}), 32800), Bytes(data.begin(), data.begin() + 32800));
}

TEST(LzxFrameStream, AlignsStoredBytesAfterEveryBitPosition) {
    // Literals of a one-bit code move the end of the block header through every bit of a word,
    // including the word boundary itself, where a whole word of padding follows.
    std::vector<std::uint8_t> mainLengths(LzxWriter::MainElements, 0);
    mainLengths['a'] = 1;
    mainLengths['b'] = 1;
    for (std::uint32_t literals = 1; literals <= 17; ++literals) {
        SCOPED_TRACE(literals);
        std::vector<LzxWriter::Block> blocks(3);
        Bytes expected;
        blocks[0].mainLengths = mainLengths;
        for (std::uint32_t i = 0; i < literals; ++i) {
            const std::uint8_t value = (i * 7 + literals) % 3 == 0 ? 'b' : 'a';
            blocks[0].tokens.push_back({0, value, 0});
            expected.push_back(value);
        }
        blocks[1].type = BlockType::Uncompressed;
        blocks[1].stored = {'s', 't', 'o', 'r', 'e'};
        blocks[1].repeatedOffsets = {3, 1, 2};
        expected.insert(expected.end(), blocks[1].stored.begin(), blocks[1].stored.end());
        blocks[2].mainLengths = mainLengths;
        blocks[2].mainLengths->at(256 + 0 * 8 + 2) = 1;  // a 4-byte match at repeated offset 0
        blocks[2].mainLengths->at('b') = 0;
        blocks[2].tokens = {{0, 'a', 0}, {4, 0, 0}};
        expected.push_back('a');
        for (int i = 0; i < 4; ++i) {
            expected.push_back(expected[expected.size() - 3]);
        }
        EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, {}), SizeOf(expected)), expected);
    }
}

TEST(LzxFrameStream, FollowsTheRepeatedOffsets) {
    // Hand-checked: slot 0 keeps the offsets, slots 1 and 2 swap theirs with the first, and a new
    // offset pushes the others down.
    std::vector<LzxWriter::Block> blocks(1);
    auto& tokens = blocks[0].tokens;
    for (const char c : std::string("abcdefgh")) {
        tokens.push_back({0, static_cast<std::uint8_t>(c), 0});
    }
    tokens.push_back({2, 0, 2 + 2});  // offset 2: "gh"              R = 2 1 1
    tokens.push_back({3, 0, 5 + 2});  // offset 5: "fgh"             R = 5 2 1
    tokens.push_back({2, 0, 1});      // slot 1, offset 2: "gh"      R = 2 5 1
    tokens.push_back({3, 0, 2});      // slot 2, offset 1: "hhh"     R = 1 5 2
    tokens.push_back({0, 'x', 0});
    tokens.push_back({2, 0, 0});      // slot 0, offset 1: "xx"      R = 1 5 2
    tokens.push_back({4, 0, 1});      // slot 1, offset 5: "hhxx"    R = 5 1 2
    tokens.push_back({3, 0, 2});      // slot 2, offset 2: "xx" + "x" R = 2 1 5
    tokens.push_back({2, 0, 2});      // slot 2, offset 5: "xx"      R = 5 1 2
    const std::string expected = "abcdefgh" "gh" "fgh" "gh" "hhh" "x" "xx" "hhxx" "xxx" "xx";
    const Bytes out = Decode(LzxWriter::EncodeBlocks(blocks, {}), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

TEST(LzxFrameStream, TakesAMatchFromTheWindowsEndAndStart) {
    // A 20-byte pattern runs over the 64 KiB mark: matches just after it reach back across the
    // window's end to its start.
    Bytes data = MixedData(65536 + 4000, 3);
    for (std::size_t i = 65536 - 300; i < 65536 + 300; ++i) {
        data[i] = static_cast<std::uint8_t>("0123456789abcdefghij"[i % 20]);
    }
    const auto blocks = LzxWriter::Tokenize(data, {});
    bool wraps = false;
    std::size_t position = 0;
    std::array<std::uint32_t, 3> repeated{1, 1, 1};
    for (const auto& block : blocks) {
        for (const Token& token : block.tokens) {
            if (token.length != 0) {
                std::uint32_t offset = token.offsetCode >= 3 ? token.offsetCode - 2 : repeated[token.offsetCode];
                if (token.offsetCode >= 3) {
                    repeated = {offset, repeated[0], repeated[1]};
                } else {
                    std::swap(repeated[0], repeated[token.offsetCode]);
                }
                const std::size_t inWindow = position % 65536;
                wraps = wraps || (position >= 65536 && inWindow < offset && inWindow + token.length > offset);
            }
            position += token.length == 0 ? 1 : token.length;
        }
    }
    EXPECT_TRUE(wraps);
    EXPECT_EQ(Decode(LzxWriter::Compress(data, {}), SizeOf(data)), data);
}

Bytes CallHeavyData(std::size_t size) {
    std::mt19937 random(5);
    Bytes data = MixedData(size, 11);
    for (std::size_t i = 0; i + 5 <= size; i += 3 + random() % 40) {
        data[i] = 0xE8;
        const std::int32_t target = static_cast<std::int32_t>(random() % 200000) - 100000;
        for (int b = 0; b < 4; ++b) {
            data[i + 1 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(target) >> (8 * b));
        }
    }
    return data;
}

TEST(LzxFrameStream, TranslatesCallOperandsBack) {
    const Bytes data = CallHeavyData(3 * 32768 + 999);
    for (const std::int32_t size : {12000000, 50000}) {
        for (const BlockType type : {BlockType::Verbatim, BlockType::Aligned, BlockType::Uncompressed}) {
            SCOPED_TRACE(size);
            LzxWriter::Options options;
            options.translationSize = size;
            options.blockTypes = {type};
            ASSERT_NE(LzxWriter::TranslateCalls(data, size), data);
            EXPECT_EQ(Decode(LzxWriter::Compress(data, options), SizeOf(data)), data);
        }
    }
}

TEST(LzxFrameStream, TranslatesStoredCallOperandsByHand) {
    // One 24-byte frame stored as is: operands at 3 and 9 lie in range and are made relative;
    // the one at 15 lies in the last ten bytes and stays.
    auto operand = [](Bytes& bytes, std::size_t at, std::int32_t value) {
        bytes[at] = 0xE8;
        for (int b = 0; b < 4; ++b) {
            bytes[at + 1 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
        }
    };
    Bytes stored(24, 0x11);
    operand(stored, 3, 100);     // 100 - 3 = 97
    operand(stored, 9, -2);      // -2 + 1000 = 998
    operand(stored, 15, 500);    // in the last ten bytes
    std::vector<LzxWriter::Block> blocks(1);
    blocks[0].type = BlockType::Uncompressed;
    blocks[0].stored = stored;
    LzxWriter::Options options;
    options.translationSize = 1000;
    Bytes expected = stored;
    operand(expected, 3, 97);
    operand(expected, 9, 998);
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, options), 24), expected);

    // Out of range both ways: left alone.
    Bytes outside(24, 0x22);
    operand(outside, 3, -4);
    operand(outside, 9, 1000);
    blocks[0].stored = outside;
    EXPECT_EQ(Decode(LzxWriter::EncodeBlocks(blocks, options), 24), outside);
}

TEST(LzxFrameStream, ReadsTheSameBytesAtEveryReadSize) {
    const Bytes data = MixedData(100000);
    const Bytes compressed = LzxWriter::Compress(data, {});
    for (const std::int32_t piece : {1, 3, 7, 4096, 65536, 200000}) {
        SCOPED_TRACE(piece);
        fw::MemoryInputStream source(compressed);
        fw::LzxFrameStream stream(source, SizeOf(data), SizeOf(compressed));
        Bytes out(data.size() + 10);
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
    fw::MemoryInputStream source(compressed);
    fw::LzxPayloadStream stream(source, SizeOf(data), SizeOf(compressed));
    Bytes viaStream(data.size());
    stream.read(reinterpret_cast<char*>(viaStream.data()), 5);
    stream.read(reinterpret_cast<char*>(viaStream.data()) + 5, static_cast<std::streamsize>(data.size() - 5));
    EXPECT_EQ(viaStream, data);
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
}

TEST(LzxFrameStream, RefusesSeekingWritingAndReadsAfterDispose) {
    const Bytes data = MixedData(100);
    const Bytes compressed = LzxWriter::Compress(data, {});
    fw::MemoryInputStream source(compressed);
    fw::LzxFrameStream stream(source, SizeOf(data), SizeOf(compressed));
    EXPECT_TRUE(stream.CanRead());
    EXPECT_FALSE(stream.CanSeek());
    EXPECT_FALSE(stream.CanWrite());
    EXPECT_THROW(stream.Length(), fw::NotSupportedError);
    EXPECT_THROW(stream.Position(), fw::NotSupportedError);
    EXPECT_THROW(stream.SetPosition(0), fw::NotSupportedError);
    EXPECT_THROW(stream.Seek(0, std::ios_base::beg), fw::NotImplementedError);
    EXPECT_THROW(stream.SetLength(0), fw::NotImplementedError);
    EXPECT_THROW(stream.Write(data, 0, 1), fw::NotImplementedError);
    Bytes out(10);
    EXPECT_THROW(stream.Read(out, 5, 6), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(stream.Read(out, -1, 1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(stream.Read({}, 0, 1), fw::ArgumentNullError);
    EXPECT_EQ(stream.Read(out, 0, 0), 0);
    EXPECT_EQ(stream.Read(out, 2, 8), 8);
    EXPECT_TRUE(std::equal(out.begin() + 2, out.end(), data.begin()));
    stream.Dispose();
    EXPECT_THROW(stream.Read(out, 0, 1), fw::ObjectDisposedError);
}

}  // namespace
