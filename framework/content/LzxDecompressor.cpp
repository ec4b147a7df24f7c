/*
 * Decompresses LZX frames one after another onto the end of an output vector; the window, code
 * lengths, repeated offsets and any unfinished block carry over from frame to frame, so frames
 * must come in stream order. DecodeBlock is the entry and turns decoding errors into -1.
 * DecodeFrame cuts a frame into runs that end at the block's or the frame's end, whichever is
 * nearer; StartBlock loads the trees or stored offsets for them, and DecodeCompressedRun writes
 * literals and matches into the window, from where each run is copied to the output.
 * TranslateCalls finally edits the output copy alone.
 */
#include "framework/content/LzxDecompressor.h"

#include <algorithm>
#include <cstring>

#include "framework/content/LzxDecoderError.h"

namespace fw {

namespace {

// Marks a table entry that no code reaches. It must stay above every symbol and node number, since
// DecodeSymbol first tests only for an entry at or past the symbol count and then tells the two
// apart.
constexpr std::uint16_t NoSymbol = 0xFFFF;
constexpr std::uint32_t BlockVerbatim = 1;
constexpr std::uint32_t BlockAligned = 2;
constexpr std::uint32_t BlockUncompressed = 3;
constexpr std::uint32_t MaxCodeLength = 16;

struct PositionTables {
    std::array<std::uint32_t, 52> extraBits{};
    std::array<std::uint32_t, 51> base{};
};

// Built at compile time, so that decoders on several threads never see a partial table.
constexpr PositionTables MakePositionTables() {
    PositionTables tables;
    for (std::uint32_t slot = 0; slot < tables.extraBits.size(); ++slot) {
        // Two slots share each bit count: slots 4 and 5 take 1 extra bit, 6 and 7 take 2, and so
        // on up to 17 bits from slot 36 on.
        tables.extraBits[slot] = slot < 4 ? 0 : std::min<std::uint32_t>((slot - 2) / 2, 17);
    }
    // Each base is the previous base plus the span of the previous slot: slot 4 starts at 4 and
    // has 1 extra bit, so slot 5 starts at 6 and slot 6 at 8.
    for (std::uint32_t slot = 1; slot < tables.base.size(); ++slot) {
        tables.base[slot] = tables.base[slot - 1] + (1u << tables.extraBits[slot - 1]);
    }
    return tables;
}

constexpr PositionTables Positions = MakePositionTables();

// The count is such that the base after the last slot equals the window size: 32768 for 30 slots
// (15 bits), 1048576 for 42, 2097152 for 50. From slot 36 on every slot spans 131072, which is why
// 20 and 21 bits leave the rule of two slots per bit.
std::uint32_t PositionSlotCount(std::int32_t windowBits) {
    if (windowBits == 21) {
        return 50;
    }
    if (windowBits == 20) {
        return 42;
    }
    return static_cast<std::uint32_t>(windowBits) * 2;
}

}  // namespace

// A slot outside the table answers 0. DecodeCompressedRun indexes Positions directly instead,
// because a main-tree symbol cannot give a slot above 49.
std::uint32_t LzxDecompressor::PositionExtraBits(std::uint32_t slot) noexcept {
    return slot < Positions.extraBits.size() ? Positions.extraBits[slot] : 0;
}

std::uint32_t LzxDecompressor::PositionBase(std::uint32_t slot) noexcept {
    return slot < Positions.base.size() ? Positions.base[slot] : 0;
}

LzxDecompressor::LzxDecompressor(std::int32_t windowBits) {
    if (windowBits < MinWindowBits || windowBits > MaxWindowBits) {
        throw LzxDecoderError("LZX window bits must lie between 15 and 21");
    }
    // A power of two, so that windowSize_ - 1 works as a mask for wrapping positions.
    windowSize_ = 1u << static_cast<std::uint32_t>(windowBits);
    window_ = WindowPool().Get(static_cast<std::int32_t>(windowSize_));
    window_.resize(windowSize_);
    // A pooled buffer may hold another decoder's data. The fill makes a match that reaches back
    // before the first output byte give the same result each time.
    std::fill(window_.begin(), window_.end(), std::uint8_t{0xDC});
    // 256 literals, then 8 length headers for each position slot: 15 window bits give 256 + 8 * 30
    // = 496 symbols, 21 give 656.
    mainElementCount_ = static_cast<std::uint16_t>(256 + 8 * PositionSlotCount(windowBits));
}

LzxDecompressor::~LzxDecompressor() {
    if (!window_.empty()) {
        WindowPool().Return(std::move(window_));
    }
}

// The constructor calls this before it finishes, so the pool is built earlier than any decoder and
// outlives even one with static storage.
ByteBufferPool& LzxDecompressor::WindowPool() {
    // A few windows (2 MiB at most each) cover nested loads on a few threads.
    static ByteBufferPool pool(0, 4);
    return pool;
}

void LzxDecompressor::Fail(const char* reason) { throw LzxDecoderError(reason); }

// Appends one frame and returns 0, or returns -1 with the reason kept in failureReason_. Only the
// output is rolled back on failure; the window, trees and block counters stay as the failed frame
// left them. Exceptions other than LzxDecoderError, such as a failed allocation, pass through.
std::int32_t LzxDecompressor::DecodeBlock(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                                          std::int32_t decompressedSize) {
    const std::size_t frameStart = output.size();
    try {
        if (decompressedSize < 0) {
            Fail("negative frame size");
        }
        DecodeFrame(input, output, static_cast<std::uint32_t>(decompressedSize));
        return 0;
    } catch (const LzxDecoderError& error) {
        output.resize(frameStart);
        failureReason_ = error.what();
        return -1;
    }
}

// Fills a two-part table: the first 2^lookupBits entries are indexed by the next bits of input,
// and codes longer than lookupBits go on through node pairs stored behind them, node n having its
// children at 2n and 2n + 1. Returns false for lengths that form no prefix code or do not fit the
// table. Incomplete codes, even with all lengths 0, are accepted; their gaps stay NoSymbol and
// fail only when decoded.
bool LzxDecompressor::BuildDecodeTable(std::uint32_t symbolCount, std::uint32_t lookupBits, const std::uint8_t* lengths,
                                       std::uint16_t* table, std::size_t tableSize) noexcept {
    const std::uint32_t direct = 1u << lookupBits;
    if (tableSize < direct) {
        return false;
    }
    // Sums the share of the code space each length uses, in units of 1/65536. Three codes of
    // length 1 make 3 * 32768 = 98304, more than 65536, and are rejected.
    std::uint32_t kraft = 0;
    for (std::uint32_t symbol = 0; symbol < symbolCount; ++symbol) {
        const std::uint32_t length = lengths[symbol];
        if (length > MaxCodeLength) {
            return false;
        }
        if (length != 0) {
            kraft += 1u << (MaxCodeLength - length);
        }
    }
    if (kraft > (1u << MaxCodeLength)) {
        return false;
    }
    std::fill(table, table + tableSize, NoSymbol);
    // Canonical codes: shorter codes first, symbols in increasing order within a length.
    std::array<std::uint32_t, MaxCodeLength + 1> count{};
    for (std::uint32_t symbol = 0; symbol < symbolCount; ++symbol) {
        ++count[lengths[symbol]];
    }
    std::array<std::uint32_t, MaxCodeLength + 1> nextCode{};
    // Unused symbols must not shift the first codes.
    count[0] = 0;
    // Lengths 1, 2, 2 give first codes 0 for length 1 and (0 + 1) << 1 = 2 for length 2, so the
    // three symbols get 0, 10 and 11 in binary.
    for (std::uint32_t length = 1; length <= MaxCodeLength; ++length) {
        nextCode[length] = (nextCode[length - 1] + count[length - 1]) << 1;
    }
    // Tree nodes are numbered from here on, above every symbol and every direct entry's half.
    std::uint32_t nextNode = std::max(symbolCount, direct / 2);
    for (std::uint32_t symbol = 0; symbol < symbolCount; ++symbol) {
        const std::uint32_t length = lengths[symbol];
        if (length == 0) {
            continue;
        }
        const std::uint32_t code = nextCode[length]++;
        if (length <= lookupBits) {
            // A short code owns every entry that begins with it: with 8 lookup bits, the 2-bit
            // code 10 fills entries 128 to 191.
            const std::uint32_t first = code << (lookupBits - length);
            const std::uint32_t last = (code + 1) << (lookupBits - length);
            if (last > direct) {
                return false;
            }
            std::fill(table + first, table + last, static_cast<std::uint16_t>(symbol));
            continue;
        }
        const std::uint32_t prefix = code >> (length - lookupBits);
        if (prefix >= direct) {
            return false;
        }
        std::uint16_t* entry = table + prefix;
        // Walks the bits beyond the lookup part, highest first, and creates a node wherever the
        // path is still empty. DecodeSymbol reads them in the same order.
        for (std::uint32_t bit = length - lookupBits; bit-- > 0;) {
            if (*entry == NoSymbol) {
                if (2 * static_cast<std::size_t>(nextNode) + 1 >= tableSize) {
                    return false;
                }
                table[2 * nextNode] = NoSymbol;
                table[2 * nextNode + 1] = NoSymbol;
                *entry = static_cast<std::uint16_t>(nextNode++);
            } else if (*entry < symbolCount) {
                // A shorter code already ends here, so it would be a prefix of this one.
                return false;
            }
            entry = table + 2 * static_cast<std::size_t>(*entry) + ((code >> bit) & 1u);
        }
        if (*entry != NoSymbol) {
            return false;
        }
        *entry = static_cast<std::uint16_t>(symbol);
    }
    return true;
}

template <typename T>
void LzxDecompressor::BuildTree(T& tree, std::uint32_t symbolCount, const char* name) {
    // DecodeSymbol uses this count to tell symbols from nodes, so it must match the count the
    // table was built with.
    tree.used = symbolCount;
    if (!BuildDecodeTable(symbolCount, T::Lookup, tree.lengths.data(), tree.table.data(), tree.table.size())) {
        Fail(name);
    }
}

template <typename T>
inline std::uint32_t LzxDecompressor::DecodeSymbol(const T& tree, LzxBitReader& bits) {
    // Asks for the longest possible code even when the actual one is shorter. Near the frame's end
    // this may look at filler bits, which is harmless as long as they are not dropped; the callers
    // check consumption later.
    bits.RequireBits(MaxCodeLength);
    const std::uint32_t peek = bits.PeekBits(MaxCodeLength);
    std::uint32_t entry = tree.table[peek >> (MaxCodeLength - T::Lookup)];
    if (entry >= tree.used) {
        // Longer codes continue bit by bit through the nodes; a code can have at most 16 bits.
        std::uint32_t bit = MaxCodeLength - T::Lookup;
        while (entry >= tree.used) {
            if (entry == NoSymbol || bit == 0) {
                Fail("a Huffman code that the tree does not hold");
            }
            --bit;
            entry = tree.table[2 * entry + ((peek >> bit) & 1u)];
        }
    }
    bits.DropBits(tree.lengths[entry]);
    return entry;
}

// Updates lengths[first, last) from a pretree sent just ahead of them. The values are differences
// modulo 17 from the lengths already in the array, so those of the previous block must survive
// until here.
void LzxDecompressor::ReadCodeLengths(std::uint8_t* lengths, std::uint32_t first, std::uint32_t last, LzxBitReader& bits) {
    for (std::uint32_t i = 0; i < PretreeSymbols; ++i) {
        pretree_.lengths[i] = static_cast<std::uint8_t>(bits.TakeBits(4));
    }
    BuildTree(pretree_, PretreeSymbols, "invalid pretree code lengths");
    std::uint32_t x = first;
    while (x < last) {
        const std::uint32_t symbol = DecodeSymbol(pretree_, bits);
        std::uint32_t count = 1;
        std::uint32_t value = 0;
        if (symbol == 17) {
            // A run of 4 to 19 zero lengths; symbol 18 below covers 20 to 51.
            count = 4 + bits.TakeBits(4);
        } else if (symbol == 18) {
            count = 20 + bits.TakeBits(5);
        } else if (symbol == 19) {
            // A run of 4 or 5 equal lengths. The new value is worked out once, from the old length
            // at the start of the run, and not separately for each element.
            count = 4 + bits.TakeBits(1);
            const std::uint32_t delta = DecodeSymbol(pretree_, bits);
            if (delta > 16) {
                Fail("a code-length run repeats a run code");
            }
            value = (lengths[x] + 17 - delta) % 17;
        } else {
            // An old length of 5 and symbol 3 give (5 + 17 - 3) % 17 = 2; an old length of 2 and
            // symbol 5 wrap to 14. Adding 17 keeps the unsigned difference from going below zero.
            value = (lengths[x] + 17 - symbol) % 17;
        }
        if (count > last - x) {
            Fail("a code-length run passes the end of its tree");
        }
        std::fill(lengths + x, lengths + x + count, static_cast<std::uint8_t>(value));
        x += count;
    }
}

void LzxDecompressor::StartBlock(LzxBitReader& bits) {
    if (blockType_ == BlockUncompressed) {
        // Stored data of odd length is followed by a padding byte. It must be skipped before any
        // bit is taken, while the bit buffer is still empty.
        if ((blockLength_ & 1u) != 0) {
            bits.SkipByte();
        }
    }
    blockType_ = bits.TakeBits(3);
    // The 24-bit block length comes as 16 high bits and 8 low bits: 0x0080 and 0x00 make 32768. A
    // length of 0 is allowed and makes DecodeFrame read another header.
    const std::uint32_t high = bits.TakeBits(16);
    blockLength_ = (high << 8) | bits.TakeBits(8);
    blockRemaining_ = blockLength_;
    switch (blockType_) {
    case BlockAligned:
        // Only aligned blocks carry this tree, and it comes before the main and length trees that
        // both compressed types share.
        for (std::uint32_t i = 0; i < AlignedSymbols; ++i) {
            aligned_.lengths[i] = static_cast<std::uint8_t>(bits.TakeBits(3));
        }
        BuildTree(aligned_, AlignedSymbols, "invalid aligned-offset code lengths");
        [[fallthrough]];
    case BlockVerbatim:
        // Literals and match headers are sent as two parts, each with its own pretree, but form a
        // single tree.
        ReadCodeLengths(main_.lengths.data(), 0, 256, bits);
        ReadCodeLengths(main_.lengths.data(), 256, mainElementCount_, bits);
        BuildTree(main_, mainElementCount_, "invalid main-tree code lengths");
        // Call translation matters once the byte 0xE8 can occur as a literal. Stored blocks set
        // the flag regardless, as they may hold any byte.
        if (main_.lengths[0xE8] != 0) {
            translationStarted_ = true;
        }
        ReadCodeLengths(length_.lengths.data(), 0, LengthSymbols, bits);
        BuildTree(length_, LengthSymbols, "invalid length-tree code lengths");
        break;
    case BlockUncompressed: {
        translationStarted_ = true;
        bits.AlignToWord();
        std::uint8_t stored[12];
        if (!bits.ReadBytes(stored, sizeof stored)) {
            Fail("the repeated offsets of an uncompressed block lie past the frame");
        }
        std::uint32_t offsets[3];
        for (std::uint32_t i = 0; i < 3; ++i) {
            offsets[i] = static_cast<std::uint32_t>(stored[4 * i]) | (static_cast<std::uint32_t>(stored[4 * i + 1]) << 8) |
                         (static_cast<std::uint32_t>(stored[4 * i + 2]) << 16) |
                         (static_cast<std::uint32_t>(stored[4 * i + 3]) << 24);
        }
        repeatedOffset0_ = offsets[0];
        repeatedOffset1_ = offsets[1];
        repeatedOffset2_ = offsets[2];
        break;
    }
    default:
        Fail("unknown block type");
    }
}

// Decodes run bytes into the window from start on. The caller guarantees that start + run does not
// pass the window's end, so the write position needs no wrapping. The reader and repeated offsets
// are written back only when the whole run succeeds.
template <bool Aligned>
void LzxDecompressor::DecodeCompressedRun(LzxBitReader& reader, std::uint32_t start, std::uint32_t run) {
    // Locals throughout: byte stores into the window could otherwise alias the fields.
    LzxBitReader bits = reader;
    std::uint8_t* const window = window_.data();
    const std::uint32_t windowSize = windowSize_;
    const std::uint32_t mask = windowSize - 1;
    std::uint32_t r0 = repeatedOffset0_;
    std::uint32_t r1 = repeatedOffset1_;
    std::uint32_t r2 = repeatedOffset2_;
    std::uint32_t position = start;
    const std::uint32_t end = start + run;
    while (position < end) {
        std::uint32_t symbol = DecodeSymbol(main_, bits);
        if (symbol < 256) {
            window[position++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        // Symbol 299 becomes 43: the low three bits give 3, so length 5, and 43 >> 3 gives slot 5,
        // whose base 6 less 2 plus one extra bit makes offset 4 or 5. Low bits of 7 add a
        // length-tree symbol, for lengths from 9 up.
        symbol -= 256;
        std::uint32_t length = symbol & 7u;
        if (length == 7) {
            length += DecodeSymbol(length_, bits);
        }
        length += 2;
        const std::uint32_t slot = symbol >> 3;
        std::uint32_t offset = 0;
        if (slot == 0) {
            offset = r0;
        } else if (slot == 1) {
            offset = r1;
            r1 = r0;
            r0 = offset;
        } else if (slot == 2) {
            // Swaps the newest and oldest offsets; the middle one stays in place, unlike the shift
            // done for a new offset.
            offset = r2;
            r2 = r0;
            r0 = offset;
        } else {
            const std::uint32_t extra = Positions.extraBits[slot];
            std::uint32_t value = 0;
            // The low three offset bits come from the aligned tree and the rest are plain. In slot
            // 10 (4 extra bits, base 32), a plain bit 1 and aligned symbol 5 give value 13 and
            // offset 32 - 2 + 13 = 43.
            if (Aligned && extra >= 3) {
                value = bits.TakeBits(extra - 3) << 3;
                value += DecodeSymbol(aligned_, bits);
            } else {
                value = bits.TakeBits(extra);
            }
            offset = Positions.base[slot] - 2 + value;
            r2 = r1;
            r1 = r0;
            r0 = offset;
        }
        // Repeated offsets stored by an uncompressed block may hold anything.
        if (offset == 0 || offset > windowSize) {
            Fail("a match offset of 0 or beyond the window");
        }
        // Keeps every write inside the run, and with it inside the window. The subtraction cannot
        // wrap, because position is below end here.
        if (length > end - position) {
            Fail("a match runs past the end of its block or frame");
        }
        std::uint8_t* to = window + position;
        if (position >= offset) {
            const std::uint8_t* from = to - offset;
            std::uint32_t i = 0;
            if (offset >= 8) {
                // Each 8-byte piece reads only bytes written before it.
                for (; i + 8 <= length; i += 8) {
                    std::memcpy(to + i, from + i, 8);
                }
            }
            // Copies the tail, and all of a match with an offset below 8. Byte by byte is required
            // there, since the source overlaps bytes still being written: offset 3 and length 8
            // turn abc into abcabcab.
            for (; i < length; ++i) {
                to[i] = from[i];
            }
        } else {
            // The source begins near the end of the window and may wrap to its start.
            const std::uint32_t from = position + windowSize - offset;
            for (std::uint32_t i = 0; i < length; ++i) {
                to[i] = window[(from + i) & mask];
            }
        }
        position += length;
    }
    repeatedOffset0_ = r0;
    repeatedOffset1_ = r1;
    repeatedOffset2_ = r2;
    reader = bits;
}

void LzxDecompressor::DecodeFrame(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                                  std::uint32_t decompressedSize) {
    LzxBitReader bits(input);
    // The header stands only at the start of the first frame: one bit, then a 32-bit translation
    // size if that bit is set.
    if (!headerRead_) {
        if (bits.TakeBits(1) != 0) {
            const std::uint32_t high = bits.TakeBits(16);
            translationSize_ = static_cast<std::int32_t>((high << 16) | bits.TakeBits(16));
        }
        headerRead_ = true;
    }
    const std::size_t frameStart = output.size();
    std::uint32_t remaining = decompressedSize;
    while (remaining > 0) {
        // Blocks need not end with a frame. A 40000-byte block met by 32768-byte frames leaves
        // 7232 bytes, which the next frame decodes with the same trees and no new header.
        if (blockRemaining_ == 0) {
            StartBlock(bits);
            // Past the frame's end the reader keeps supplying bits, so this check also stops a
            // chain of empty blocks.
            if (!bits.ConsumedWithinFrame()) {
                Fail("a block header runs past the end of the frame");
            }
        }
        while (remaining > 0 && blockRemaining_ > 0) {
            const std::uint32_t run = std::min(blockRemaining_, remaining);
            // Wraps a position that has just reached the window's end back to 0. A run is never
            // split there; one that would cross the end is refused.
            windowPosition_ &= windowSize_ - 1;
            if (run > windowSize_ - windowPosition_) {
                Fail("a frame runs past the end of the window");
            }
            const std::uint32_t start = windowPosition_;
            blockRemaining_ -= run;
            remaining -= run;
            if (blockType_ == BlockUncompressed) {
                if (!bits.ReadBytes(window_.data() + start, run)) {
                    Fail("stored bytes run past the end of the frame");
                }
            } else {
                if (blockType_ == BlockAligned) {
                    DecodeCompressedRun<true>(bits, start, run);
                } else {
                    DecodeCompressedRun<false>(bits, start, run);
                }
                if (!bits.ConsumedWithinFrame()) {
                    Fail("compressed data runs past the end of the frame");
                }
            }
            windowPosition_ = start + run;
            output.insert(output.end(), window_.begin() + start, window_.begin() + start + run);
        }
    }
    // Works on the output only. The window must keep the untranslated bytes, because later matches
    // copy from it.
    TranslateCalls(output.data() + frameStart, decompressedSize);
    ++framesDecoded_;
}

// Turns the absolute targets stored after 0xE8 bytes (the x86 call opcode) back into relative
// ones, for the first TranslatedFrameLimit frames and only if the header gave a size.
void LzxDecompressor::TranslateCalls(std::uint8_t* frame, std::uint32_t length) {
    if (translationSize_ == 0 || framesDecoded_ >= TranslatedFrameLimit) {
        return;
    }
    if (length > 6 && translationStarted_) {
        const std::int64_t frameStart = translationPosition_;
        const std::int64_t size = translationSize_;
        // The last ten bytes of a frame are left alone, so the four operand bytes are always
        // within it. For lengths 7 to 10 this is zero or negative and the loop does not run.
        const std::int64_t scanEnd = static_cast<std::int64_t>(length) - 10;
        for (std::int64_t i = 0; i < scanEnd;) {
            const void* found = std::memchr(frame + i, 0xE8, static_cast<std::size_t>(scanEnd - i));
            if (found == nullptr) {
                break;
            }
            i = static_cast<const std::uint8_t*>(found) - frame;
            std::uint8_t* at = frame + i;
            const std::uint32_t stored = static_cast<std::uint32_t>(at[1]) | (static_cast<std::uint32_t>(at[2]) << 8) |
                                         (static_cast<std::uint32_t>(at[3]) << 16) | (static_cast<std::uint32_t>(at[4]) << 24);
            const std::int64_t absolute = static_cast<std::int32_t>(stored);
            const std::int64_t current = frameStart + i;
            if (absolute >= -current && absolute < size) {
                // At position 0x8010 a stored 0x9000 becomes 0xFF0. A negative value gets the size
                // added: -0x10 with size 0x12000 becomes 0x11FF0. Values outside the range stay as
                // they are.
                const std::int64_t relative = absolute >= 0 ? absolute - current : absolute + size;
                const auto value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(relative));
                at[1] = static_cast<std::uint8_t>(value);
                at[2] = static_cast<std::uint8_t>(value >> 8);
                at[3] = static_cast<std::uint8_t>(value >> 16);
                at[4] = static_cast<std::uint8_t>(value >> 24);
            }
            // Steps over the operand whether or not it was changed, so an 0xE8 inside it is not
            // taken for another call.
            i += 5;
        }
    }
    // Advances even when no 0xE8 could have occurred yet, since later frames need their true place
    // in the output.
    translationPosition_ += length;
}

}  // namespace fw
