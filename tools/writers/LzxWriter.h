#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace testsupport {

// An LZX encoder that writes the framed payload of LZX asset files: 32 KiB frames with
// a short final frame, verbatim, aligned-offset and uncompressed blocks (a block may span frames),
// matches through the three repeated offsets, and the translation of E8 call operands. It
// compresses plainly (greedy matching); its purpose is to produce every construct the decoder
// reads, including hand-made and deliberately broken streams.
class LzxWriter {
public:
    static constexpr std::uint32_t FrameSize = 32768;
    static constexpr std::uint32_t WindowSize = 65536;
    static constexpr std::uint32_t MinMatch = 2;
    static constexpr std::uint32_t MaxMatch = 257;
    static constexpr std::uint32_t MainElements = 256 + 8 * 32;

    enum class BlockType : std::uint32_t { Verbatim = 1, Aligned = 2, Uncompressed = 3 };

    // One literal (length 0) or one match. offsetCode 0-2 names a repeated offset; any larger
    // value is the match offset plus 2.
    struct Token {
        std::uint32_t length = 0;
        std::uint8_t literal = 0;
        std::uint32_t offsetCode = 0;
    };

    struct Block {
        BlockType type = BlockType::Verbatim;
        // The decompressed length in the block header; the tokens' or stored bytes' when absent.
        std::optional<std::uint32_t> length;
        std::vector<Token> tokens;
        std::vector<std::uint8_t> stored;
        std::array<std::uint32_t, 3> repeatedOffsets{1, 1, 1};
        // Code lengths sent in place of the ones made from the tokens, for broken streams.
        std::optional<std::vector<std::uint8_t>> mainLengths;
        std::optional<std::vector<std::uint8_t>> lengthLengths;
        std::optional<std::array<std::uint8_t, 8>> alignedLengths;
    };

    struct Options {
        // E8 translation size in the stream header; 0 writes the header without translation.
        std::int32_t translationSize = 0;
        // Every frame with the 5-byte header, full ones included.
        bool longHeaders = false;
        // Block kinds in turn, each block blockLength bytes long (the last one shorter).
        std::vector<BlockType> blockTypes{BlockType::Verbatim};
        std::uint32_t blockLength = 3 * FrameSize;
        // Hash-chain steps per position; 0 writes literals and repeated-offset matches only.
        std::uint32_t searchDepth = 16;
    };

    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data, const Options& options);
    // The blocks as given, in frames; options.translationSize goes into the stream header.
    static std::vector<std::uint8_t> EncodeBlocks(const std::vector<Block>& blocks, const Options& options);
    // What the encoder stores for data that the decoder translates back (frame by frame).
    static std::vector<std::uint8_t> TranslateCalls(std::span<const std::uint8_t> data, std::int32_t translationSize);
    // The blocks that Compress would encode.
    static std::vector<Block> Tokenize(std::span<const std::uint8_t> data, const Options& options);
};

}  // namespace testsupport
