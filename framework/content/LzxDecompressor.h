#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/content/ByteBufferPool.h"
#include "framework/content/LzxBitReader.h"

namespace fw {

// Decodes LZX data one frame at a time: a sliding window, Huffman-coded literals and matches,
// three repeated offsets, and verbatim, aligned-offset and uncompressed blocks, with the optional
// translation of call instructions (E8 bytes) applied to each frame's output. The window, the
// repeated offsets, the current block and its trees carry over from frame to frame.
//
// Corrupt data fails the frame, never the process: every tree walk stays inside its table, every
// write inside the window, and offsets of 0 or beyond the window are refused.
class LzxDecompressor {
public:
    static constexpr std::int32_t MinWindowBits = 15;
    static constexpr std::int32_t MaxWindowBits = 21;
    // Frames decoded past this count are no longer translated.
    static constexpr std::uint32_t TranslatedFrameLimit = 32768;

    // windowBits 15 to 21; anything else raises LzxDecoderError.
    explicit LzxDecompressor(std::int32_t windowBits);

    ~LzxDecompressor();
    LzxDecompressor(const LzxDecompressor&) = delete;
    LzxDecompressor& operator=(const LzxDecompressor&) = delete;

    // Decodes one frame from its compressed bytes and appends its decompressedSize bytes to
    // output. Answers 0 on success and -1 on failure, in which case output is left as it was and
    // FailureReason says why; the decoder's state is then undefined for further frames.
    std::int32_t DecodeBlock(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                             std::int32_t decompressedSize);

    const std::string& FailureReason() const noexcept { return failureReason_; }
    std::uint32_t FramesDecoded() const noexcept { return framesDecoded_; }
    std::uint32_t WindowSize() const noexcept { return windowSize_; }

    // Slot tables shared by every decoder: extra bits and base of each position slot.
    static std::uint32_t PositionExtraBits(std::uint32_t slot) noexcept;
    static std::uint32_t PositionBase(std::uint32_t slot) noexcept;

private:
    static ByteBufferPool& WindowPool();

    static constexpr std::uint32_t PretreeSymbols = 20;
    static constexpr std::uint32_t PretreeLookupBits = 6;
    static constexpr std::uint32_t MainSymbolsMax = 256 + 8 * 50;
    static constexpr std::uint32_t MainLookupBits = 12;
    static constexpr std::uint32_t LengthSymbols = 249;
    static constexpr std::uint32_t LengthLookupBits = 12;
    static constexpr std::uint32_t AlignedSymbols = 8;
    static constexpr std::uint32_t AlignedLookupBits = 7;

    template <std::uint32_t Symbols, std::uint32_t LookupBits>
    struct Tree {
        static constexpr std::uint32_t SymbolCount = Symbols;
        static constexpr std::uint32_t Lookup = LookupBits;
        // Direct entries for the first LookupBits bits, then two child entries per tree node.
        std::array<std::uint16_t, (1u << LookupBits) + 2 * Symbols> table{};
        std::array<std::uint8_t, Symbols> lengths{};
        // Symbols in use (a tree may be built over fewer than its capacity).
        std::uint32_t used = Symbols;
    };
    using Pretree = Tree<PretreeSymbols, PretreeLookupBits>;
    using MainTree = Tree<MainSymbolsMax, MainLookupBits>;
    using LengthTree = Tree<LengthSymbols, LengthLookupBits>;
    using AlignedTree = Tree<AlignedSymbols, AlignedLookupBits>;

    [[noreturn]] static void Fail(const char* reason);

    // False for lengths that over-subscribe the code or need more tree nodes than the table
    // holds. Entries that no code reaches are marked so that decoding them fails.
    static bool BuildDecodeTable(std::uint32_t symbolCount, std::uint32_t lookupBits, const std::uint8_t* lengths,
                                 std::uint16_t* table, std::size_t tableSize) noexcept;
    template <typename T>
    static void BuildTree(T& tree, std::uint32_t symbolCount, const char* name);
    template <typename T>
    static std::uint32_t DecodeSymbol(const T& tree, LzxBitReader& bits);
    void ReadCodeLengths(std::uint8_t* lengths, std::uint32_t first, std::uint32_t last, LzxBitReader& bits);

    void DecodeFrame(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output, std::uint32_t decompressedSize);
    void StartBlock(LzxBitReader& bits);
    template <bool Aligned>
    void DecodeCompressedRun(LzxBitReader& reader, std::uint32_t start, std::uint32_t run);
    void TranslateCalls(std::uint8_t* frame, std::uint32_t length);

    std::uint32_t repeatedOffset0_ = 1;
    std::uint32_t repeatedOffset1_ = 1;
    std::uint32_t repeatedOffset2_ = 1;
    std::uint16_t mainElementCount_ = 0;
    bool headerRead_ = false;
    std::uint32_t blockType_ = 0;
    std::uint32_t blockLength_ = 0;
    std::uint32_t blockRemaining_ = 0;
    std::uint32_t framesDecoded_ = 0;
    std::int32_t translationSize_ = 0;
    std::int64_t translationPosition_ = 0;
    bool translationStarted_ = false;
    Pretree pretree_;
    MainTree main_;
    LengthTree length_;
    AlignedTree aligned_;
    // Lent by a pool: every compressed asset makes a decoder, and a fresh window for each would be
    // mapped and faulted in anew.
    std::vector<std::uint8_t> window_;
    std::uint32_t windowSize_ = 0;
    std::uint32_t windowPosition_ = 0;
    std::string failureReason_;
};

}  // namespace fw
