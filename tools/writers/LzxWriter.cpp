/*
 * Compresses bytes into an LZX stream cut into frames, each with its own size header. Tokenize
 * applies the call translation and turns the result into blocks of literals, matches or stored
 * bytes; EncodeBlocks then builds the Huffman codes and writes the blocks through a
 * FrameAssembler. Both stages need the same options, because the first changes the data by the
 * translation size and the second announces that size in the stream. Code lengths carry over
 * between compressed blocks as the base for differences, so block order matters. Blocks made by
 * hand may bring their own code lengths.
 */
#include "tools/writers/LzxWriter.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <stdexcept>
#include <utility>

#include "tools/writers/LzxBitWriter.h"

namespace testsupport {

namespace {

// The length symbol is the match length minus 9, so 249 symbols cover lengths 9 to 257.
constexpr std::uint32_t LengthElements = 249;
constexpr std::uint32_t PretreeElements = 20;
constexpr std::uint32_t PositionSlots = 32;
// A new offset is coded as offset + 2, so this bound keeps the coded value below WindowSize.
constexpr std::uint32_t MaxOffset = LzxWriter::WindowSize - 3;

// Splits coded offsets into ranges: a slot number picks the range and extra bits pick the place in
// it. Each base is the previous base plus the previous range's width, so the ranges join without
// gaps. The bases run 0, 1, 2, 3, 4, 6, 8, 12, 16; slot 7, for instance, has two extra bits and
// covers 12 to 15.
struct Slots {
    std::array<std::uint32_t, PositionSlots> extraBits{};
    std::array<std::uint32_t, PositionSlots> base{};
    Slots() {
        for (std::uint32_t slot = 0; slot < PositionSlots; ++slot) {
            extraBits[slot] = slot < 4 ? 0 : (slot - 2) / 2;
            base[slot] = slot == 0 ? 0 : base[slot - 1] + (1u << extraBits[slot - 1]);
        }
    }
};

// The tables are built once, on first use, and C++ makes that initialization safe between threads.
const Slots& SlotTables() {
    static const Slots slots;
    return slots;
}

// Finds the last slot whose base does not exceed the value: 10 lands in slot 6, which covers 8 to
// 11. The search starts at 3 because SplitOffset handles smaller codes itself.
std::uint32_t SlotOf(std::uint32_t formattedOffset) {
    const Slots& slots = SlotTables();
    std::uint32_t slot = 3;
    while (slot + 1 < PositionSlots && slots.base[slot + 1] <= formattedOffset) {
        ++slot;
    }
    return slot;
}

// Huffman code lengths of at most limit bits. A lone symbol gets a partner, so that every code
// the writer makes is complete.
std::vector<std::uint8_t> HuffmanLengths(std::vector<std::uint32_t> frequencies, std::uint32_t limit) {
    const std::size_t n = frequencies.size();
    std::vector<std::uint8_t> lengths(n, 0);
    const auto used = static_cast<std::size_t>(std::count_if(frequencies.begin(), frequencies.end(), [](std::uint32_t f) { return f != 0; }));
    if (used == 0) {
        return lengths;
    }
    if (used == 1) {
        const auto only = static_cast<std::size_t>(std::find_if(frequencies.begin(), frequencies.end(), [](std::uint32_t f) { return f != 0; }) -
                                                   frequencies.begin());
        // The partner is symbol 0, or symbol 1 when 0 is the lone one, so the alphabet needs at
        // least two symbols.
        frequencies[only == 0 ? 1 : 0] = 1;
    }
    // Each round builds a whole Huffman tree from the current frequencies. If a code comes out
    // longer than limit, the frequencies are flattened and the tree is built again.
    while (true) {
        using Entry = std::pair<std::uint64_t, std::size_t>;
        // Entries compare by weight and then by index, so equal weights merge in a fixed order and
        // the same input always gives the same lengths.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        // Indices below n are symbols and higher ones are merged nodes, appended as they are made.
        // SIZE_MAX marks a node without a parent, which at the end is the root or an unused
        // symbol.
        std::vector<std::size_t> parent(n, SIZE_MAX);
        for (std::size_t s = 0; s < n; ++s) {
            if (frequencies[s] != 0) {
                queue.emplace(frequencies[s], s);
            }
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            const std::size_t node = parent.size();
            parent.push_back(SIZE_MAX);
            parent[a.second] = node;
            parent[b.second] = node;
            queue.emplace(a.first + b.first, node);
        }
        std::uint32_t longest = 0;
        for (std::size_t s = 0; s < n; ++s) {
            std::uint32_t depth = 0;
            if (frequencies[s] != 0) {
                for (std::size_t at = s; parent[at] != SIZE_MAX; at = parent[at]) {
                    ++depth;
                }
            }
            lengths[s] = static_cast<std::uint8_t>(depth);
            longest = std::max(longest, depth);
        }
        if (longest <= limit) {
            return lengths;
        }
        for (std::uint32_t& f : frequencies) {
            // Rounding up keeps used symbols above zero, so none loses its code, while the gaps
            // between frequencies shrink: 1, 5, 1000 becomes 1, 3, 500. Repeated rounds lead to
            // equal weights and so to a nearly balanced tree.
            f = f == 0 ? 0 : (f + 1) / 2;
        }
    }
}

// Numbers the codes by length and then by symbol, so a decoder can rebuild them from the lengths
// alone. Lengths 2, 1, 2 give symbol 1 the code 0, symbol 0 the code 10 and symbol 2 the code 11.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths) {
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    std::uint32_t code = 0;
    for (std::uint32_t length = 1; length <= 16; ++length) {
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            if (lengths[s] == length) {
                codes[s] = code++;
            }
        }
        code <<= 1;
    }
    return codes;
}

struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint32_t> codes;
    // The codes are computed from the member lengths, not from the moved-from argument, so lengths
    // must stay declared before codes.
    explicit Code(std::vector<std::uint8_t> l) : lengths(std::move(l)), codes(CanonicalCodes(lengths)) {}
    void Put(LzxBitWriter& bits, std::uint32_t symbol) const {
        // A symbol without a code (in deliberately broken trees) is written as nothing.
        if (symbol < lengths.size() && lengths[symbol] != 0) {
            bits.Put(codes[symbol], lengths[symbol]);
        }
    }
};

// Sends lengths[first .. last) as differences from previous[], with run codes for zeros and
// for repeated values, through a pretree of its own.
void WriteCodeLengths(LzxBitWriter& bits, const std::uint8_t* previous, const std::uint8_t* next, std::uint32_t first,
                      std::uint32_t last) {
    // One pretree symbol with its raw extra bits. For a repeated value, second holds the
    // difference symbol that follows them; otherwise it is None.
    struct Item {
        std::uint32_t symbol;
        std::uint32_t extra;
        std::uint32_t extraBits;
        std::uint32_t second;
    };
    constexpr std::uint32_t None = 0xFFFFFFFF;
    // The items are collected before anything is written, because the pretree must be built from
    // their frequencies and sent ahead of them.
    std::vector<Item> items;
    std::uint32_t x = first;
    while (x < last) {
        // Runs are measured on the new lengths, not on the differences, since a run code gives all
        // its elements one value.
        std::uint32_t same = 1;
        while (x + same < last && next[x + same] == next[x]) {
            ++same;
        }
        if (next[x] == 0 && same >= 20) {
            // Symbol 18 covers 20 to 51 zeros with five extra bits. A longer run is split: 60
            // zeros become 51 here and 9 through symbol 17 on the next pass.
            const std::uint32_t n = std::min<std::uint32_t>(same, 51);
            items.push_back({18, n - 20, 5, None});
            x += n;
        } else if (next[x] == 0 && same >= 4) {
            const std::uint32_t n = std::min<std::uint32_t>(same, 19);
            items.push_back({17, n - 4, 4, None});
            x += n;
        } else if (same >= 4) {
            // Symbol 19 repeats a value four or five times, told apart by one bit. The difference
            // is taken against the first element's previous length only.
            const std::uint32_t n = std::min<std::uint32_t>(same, 5);
            items.push_back({19, n - 4, 1, (previous[x] + 17u - next[x]) % 17u});
            x += n;
        } else {
            // Differences are taken modulo 17, the number of possible lengths 0 to 16. From 3 to 5
            // the symbol is 15, and the decoder gets back (3 + 17 - 15) % 17 = 5.
            items.push_back({(previous[x] + 17u - next[x]) % 17u, 0, 0, None});
            ++x;
        }
    }
    std::vector<std::uint32_t> frequencies(PretreeElements, 0);
    for (const Item& item : items) {
        ++frequencies[item.symbol];
        if (item.second != None) {
            ++frequencies[item.second];
        }
    }
    // The limit is 15 because each pretree length is sent in four bits.
    const Code pretree(HuffmanLengths(frequencies, 15));
    for (std::uint32_t i = 0; i < PretreeElements; ++i) {
        bits.Put(pretree.lengths[i], 4);
    }
    for (const Item& item : items) {
        pretree.Put(bits, item.symbol);
        bits.Put(item.extra, item.extraBits);
        if (item.second != None) {
            pretree.Put(bits, item.second);
        }
    }
}

// Cuts the bit stream into frames: every output byte belongs to the frame its position lies in,
// and each frame's bits start on a fresh word.
class FrameAssembler {
public:
    FrameAssembler(std::uint64_t total, bool longHeaders) : total_(total), longHeaders_(longHeaders) {}

    // The reference stays valid across frames, because a flush empties this same writer instead of
    // replacing it.
    LzxBitWriter& Bits() { return bits_; }
    // Must be called with the position of an item's first output byte before the item's bits are
    // written, or they would land in the frame before. The second condition leaves the last frame
    // open for Finish.
    void AdvanceTo(std::uint64_t position) {
        while (position >= frameStart_ + LzxWriter::FrameSize && frameStart_ + LzxWriter::FrameSize < total_) {
            Flush();
        }
    }
    // Flushes the last frame and moves the result out, so it is to be called once. With a total of
    // 0 the output is empty, even if header bits were written.
    std::vector<std::uint8_t> Finish() {
        if (frameStart_ < total_) {
            Flush();
        }
        return std::move(out_);
    }

private:
    void Flush() {
        const std::vector<std::uint8_t> bytes = bits_.Take();
        const auto frameSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(LzxWriter::FrameSize, total_ - frameStart_));
        // Both header forms store the compressed size in 16 bits.
        if (bytes.size() > 0xFFFF || bytes.empty()) {
            throw std::logic_error("LZX writer: a frame's compressed size does not fit its header");
        }
        const auto size = static_cast<std::uint32_t>(bytes.size());
        // The short header is just the size, high byte first. A first byte of 0xFF announces the
        // long form, so sizes from 0xFF00 up cannot use the short one. A partial last frame needs
        // the long form too, because only that carries the uncompressed size.
        if (!longHeaders_ && frameSize == LzxWriter::FrameSize && size < 0xFF00) {
            out_.push_back(static_cast<std::uint8_t>(size >> 8));
            out_.push_back(static_cast<std::uint8_t>(size));
        } else {
            out_.insert(out_.end(), {0xFF, static_cast<std::uint8_t>(frameSize >> 8), static_cast<std::uint8_t>(frameSize),
                                     static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
        }
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        frameStart_ += LzxWriter::FrameSize;
    }

    std::uint64_t total_;
    bool longHeaders_;
    std::uint64_t frameStart_ = 0;
    LzxBitWriter bits_;
    std::vector<std::uint8_t> out_;
};

// An explicit length wins over the contents, so a block can declare a length that differs from
// what it holds. Otherwise a token of length 0 is a literal and counts as one byte.
std::uint32_t BlockLength(const LzxWriter::Block& block) {
    if (block.length.has_value()) {
        return *block.length;
    }
    if (block.type == LzxWriter::BlockType::Uncompressed) {
        return static_cast<std::uint32_t>(block.stored.size());
    }
    std::uint32_t length = 0;
    for (const LzxWriter::Token& token : block.tokens) {
        length += token.length == 0 ? 1 : token.length;
    }
    return length;
}

struct MatchParts {
    std::uint32_t slot;
    std::uint32_t value;
    std::uint32_t extraBits;
};

// Codes 0 to 2 name a repeated offset and serve as their own slots without extra bits. Others are
// offset + 2: offset 12 gives code 14, which is slot 7 with value 2 in two extra bits.
MatchParts SplitOffset(std::uint32_t offsetCode) {
    if (offsetCode < 3) {
        return {offsetCode, 0, 0};
    }
    const std::uint32_t slot = SlotOf(offsetCode);
    return {slot, offsetCode - SlotTables().base[slot], SlotTables().extraBits[slot]};
}

}  // namespace

std::vector<std::uint8_t> LzxWriter::EncodeBlocks(const std::vector<Block>& blocks, const Options& options) {
    // The total must be known before writing starts, because the assembler uses it to recognize
    // the last frame.
    std::uint64_t total = 0;
    for (const Block& block : blocks) {
        total += BlockLength(block);
    }
    FrameAssembler frames(total, options.longHeaders);
    LzxBitWriter& bits = frames.Bits();
    if (options.translationSize != 0) {
        // One bit says whether a translation size follows; if so, its 32 bits are sent high half
        // first.
        bits.Put(1, 1);
        const auto size = static_cast<std::uint32_t>(options.translationSize);
        bits.Put(size >> 16, 16);
        bits.Put(size & 0xFFFFu, 16);
    } else {
        bits.Put(0, 1);
    }
    // The first compressed block sends its lengths as differences from zero.
    std::vector<std::uint8_t> previousMain(MainElements, 0);
    std::vector<std::uint8_t> previousLength(LengthElements, 0);
    std::uint64_t position = 0;
    // A stored block of odd length owes a zero byte to restore 16-bit alignment. It is written
    // only when another block follows, after any frame change, so a final odd block gets none.
    bool padPending = false;
    for (const Block& block : blocks) {
        const std::uint32_t length = BlockLength(block);
        frames.AdvanceTo(position);
        if (padPending) {
            bits.PutByte(0);
            padPending = false;
        }
        // The block header is three bits of type and 24 bits of length, high 16 first.
        bits.Put(static_cast<std::uint32_t>(block.type), 3);
        bits.Put(length >> 8, 16);
        bits.Put(length & 0xFFu, 8);
        if (block.type == BlockType::Uncompressed) {
            bits.AlignForStoredBytes();
            // The decoder reloads its repeated offsets from these three values, which sit between
            // the padding and the stored bytes.
            for (const std::uint32_t offset : block.repeatedOffsets) {
                bits.PutUInt32(offset);
            }
            for (const std::uint8_t byte : block.stored) {
                // Checked for each byte, so a long stored block is cut at frame boundaries without
                // a new block header.
                frames.AdvanceTo(position);
                bits.PutByte(byte);
                ++position;
            }
            padPending = (length & 1u) != 0;
            continue;
        }
        const bool aligned = block.type == BlockType::Aligned;
        std::vector<std::uint32_t> mainFrequencies(MainElements, 0);
        std::vector<std::uint32_t> lengthFrequencies(LengthElements, 0);
        // Starting at 1 gives all eight symbols a code, even those no match uses.
        std::vector<std::uint32_t> alignedFrequencies(8, 1);
        for (const Token& token : block.tokens) {
            if (token.length == 0) {
                ++mainFrequencies[token.literal];
                continue;
            }
            const MatchParts parts = SplitOffset(token.offsetCode);
            // Lengths 2 to 8 fit in the main symbol; 7 means that a length symbol follows. Length
            // 5 in slot 7 gives 256 + 56 + 3 = 315, while length 20 gives header 7 and length
            // symbol 11.
            const std::uint32_t header = std::min<std::uint32_t>(token.length - 2, 7);
            ++mainFrequencies[256 + parts.slot * 8 + header];
            if (header == 7) {
                ++lengthFrequencies[token.length - 9];
            }
            if (aligned && parts.extraBits >= 3) {
                ++alignedFrequencies[parts.value & 7u];
            }
        }
        if (options.translationSize != 0 && mainFrequencies[0xE8] == 0) {
            // Lets the decoder start translating, as a real encoder's block would.
            mainFrequencies[0xE8] = 1;
        }
        const Code main(block.mainLengths.value_or(HuffmanLengths(mainFrequencies, 16)));
        const Code lengthCode(block.lengthLengths.value_or(HuffmanLengths(lengthFrequencies, 16)));
        // Aligned lengths are sent in three bits, hence the limit of 7.
        std::vector<std::uint8_t> alignedLengths = HuffmanLengths(alignedFrequencies, 7);
        if (block.alignedLengths.has_value()) {
            alignedLengths.assign(block.alignedLengths->begin(), block.alignedLengths->end());
        }
        const Code alignedCode(alignedLengths);
        if (aligned) {
            for (const std::uint8_t l : alignedLengths) {
                bits.Put(l, 3);
            }
        }
        // Literals and match symbols are sent as two separate parts, each with its own pretree, so
        // no run may cross element 256.
        WriteCodeLengths(bits, previousMain.data(), main.lengths.data(), 0, 256);
        WriteCodeLengths(bits, previousMain.data(), main.lengths.data(), 256, MainElements);
        WriteCodeLengths(bits, previousLength.data(), lengthCode.lengths.data(), 0, LengthElements);
        // Only compressed blocks reach this point; a stored block leaves the base for differences
        // as it was.
        previousMain = main.lengths;
        previousLength = lengthCode.lengths;
        for (const Token& token : block.tokens) {
            // A match goes wholly into the frame of its first byte. Tokenize never makes one that
            // crosses a frame boundary, and blocks built by hand need the same care.
            frames.AdvanceTo(position);
            if (token.length == 0) {
                main.Put(bits, token.literal);
                ++position;
                continue;
            }
            const MatchParts parts = SplitOffset(token.offsetCode);
            const std::uint32_t header = std::min<std::uint32_t>(token.length - 2, 7);
            main.Put(bits, 256 + parts.slot * 8 + header);
            if (header == 7) {
                lengthCode.Put(bits, token.length - 9);
            }
            if (parts.slot >= 3) {
                if (aligned && parts.extraBits >= 3) {
                    // In aligned blocks the low three bits go through the aligned code and the
                    // rest are sent raw: 46 in six bits becomes raw 5 and symbol 6.
                    bits.Put(parts.value >> 3, parts.extraBits - 3);
                    alignedCode.Put(bits, parts.value & 7u);
                } else {
                    bits.Put(parts.value, parts.extraBits);
                }
            }
            position += token.length;
        }
    }
    return frames.Finish();
}

// Replaces the relative operand after each 0xE8 byte with an absolute one, so calls to one target
// from different places become equal bytes that can match. A size of 0 returns the data unchanged.
std::vector<std::uint8_t> LzxWriter::TranslateCalls(std::span<const std::uint8_t> data, std::int32_t translationSize) {
    std::vector<std::uint8_t> out(data.begin(), data.end());
    if (translationSize == 0) {
        return out;
    }
    const std::int64_t size = translationSize;
    for (std::size_t frameStart = 0; frameStart < out.size(); frameStart += FrameSize) {
        const auto length = static_cast<std::int64_t>(std::min<std::size_t>(FrameSize, out.size() - frameStart));
        if (length <= 6) {
            continue;
        }
        // The last ten bytes of a frame are left alone, so an operand never runs past the frame
        // being translated.
        for (std::int64_t i = 0; i < length - 10;) {
            std::uint8_t* at = out.data() + frameStart + static_cast<std::size_t>(i);
            if (*at != 0xE8) {
                ++i;
                continue;
            }
            const std::uint32_t stored = at[1] | (at[2] << 8) | (at[3] << 16) | (static_cast<std::uint32_t>(at[4]) << 24);
            const std::int64_t relative = static_cast<std::int32_t>(stored);
            const std::int64_t current = static_cast<std::int64_t>(frameStart) + i;
            if (relative >= -current && relative < size) {
                // A target at or past size is stored as a negative number instead, which keeps the
                // mapping reversible. With size 1000 at position 100, relative 50 becomes 150 and
                // relative 950 becomes -50.
                const std::int64_t absolute = relative + current < size ? relative + current : relative - size;
                const auto value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(absolute));
                for (int b = 0; b < 4; ++b) {
                    at[1 + b] = static_cast<std::uint8_t>(value >> (8 * b));
                }
            }
            // The step passes over the operand, so an 0xE8 inside it is not taken for another
            // call. This happens whether or not the operand was changed.
            i += 5;
        }
    }
    return out;
}

std::vector<LzxWriter::Block> LzxWriter::Tokenize(std::span<const std::uint8_t> data, const Options& options) {
    // Matches are sought in the translated bytes, since those are what the decoder rebuilds before
    // it undoes the translation.
    const std::vector<std::uint8_t> stored = TranslateCalls(data, options.translationSize);
    const std::size_t n = stored.size();
    constexpr std::uint32_t HashBits = 16;
    // The hash heads stay allocated between calls and only the entries this call set are cleared
    // afterwards: clearing all 64 Ki of them each time would cost more than compressing small inputs.
    thread_local std::vector<std::int32_t> head(1u << HashBits, -1);
    // Links each position to the previous one with the same hash; -1 ends the list.
    std::vector<std::int32_t> chain(n, -1);
    auto hashAt = [&](std::size_t p) {
        return ((static_cast<std::uint32_t>(stored[p]) << 16 | static_cast<std::uint32_t>(stored[p + 1]) << 8 | stored[p + 2]) *
                2654435761u) >>
               (32 - HashBits);
    };
    // Clears the heads this call set (every position's), also when it ends by an exception.
    const auto clearHeads = [&] {
        for (std::size_t p = 0; p + 3 <= n; ++p) {
            head[hashAt(p)] = -1;
        }
    };
    // Its destructor runs the clearing on every way out. It must stay declared after the data the
    // lambda uses, so that it is destroyed first.
    struct HeadsCleared {
        const decltype(clearHeads)& clear;
        ~HeadsCleared() { clear(); }
    } headsCleared{clearHeads};
    auto insert = [&](std::size_t p) {
        // The last two positions have no three bytes to hash and are never entered.
        if (p + 3 <= n) {
            const std::uint32_t h = hashAt(p);
            chain[p] = head[h];
            head[h] = static_cast<std::int32_t>(p);
        }
    };
    auto matchLength = [&](std::size_t p, std::size_t offset, std::size_t limit) {
        std::size_t length = 0;
        // The source may overlap the match: offset 1 compares each byte with the one before it, so
        // a run of equal bytes is one long match.
        while (length < limit && stored[p + length] == stored[p - offset + length]) {
            ++length;
        }
        return static_cast<std::uint32_t>(length);
    };

    std::vector<Block> blocks;
    // These are the LZX starting values; the list must change exactly as the decoder's does, or
    // codes 0 to 2 would name the wrong offsets.
    std::array<std::uint32_t, 3> repeated{1, 1, 1};
    // A block length of 0 is raised to 1, as the loop below would otherwise never advance.
    const std::size_t blockLength = std::max<std::uint32_t>(options.blockLength, 1);
    for (std::size_t blockStart = 0, index = 0; blockStart < n; blockStart += blockLength, ++index) {
        const std::size_t blockEnd = std::min(n, blockStart + blockLength);
        Block block;
        block.type = options.blockTypes.empty() ? BlockType::Verbatim : options.blockTypes[index % options.blockTypes.size()];
        if (block.type == BlockType::Uncompressed) {
            block.stored.assign(stored.begin() + static_cast<std::ptrdiff_t>(blockStart), stored.begin() + static_cast<std::ptrdiff_t>(blockEnd));
            block.repeatedOffsets = repeated;
            // Stored bytes enter the hash lists too, so later blocks can match back into them.
            for (std::size_t p = blockStart; p < blockEnd; ++p) {
                insert(p);
            }
            blocks.push_back(std::move(block));
            continue;
        }
        std::size_t p = blockStart;
        while (p < blockEnd) {
            const std::size_t frameEnd = (p / FrameSize + 1) * FrameSize;
            // A match may not cross the end of its block or frame, because the block's length and
            // the frame cuts depend on it.
            const std::size_t limit = std::min<std::size_t>({MaxMatch, blockEnd - p, frameEnd - p});
            std::uint32_t bestLength = 0;
            std::uint32_t bestCode = 0;
            std::uint32_t bestOffset = 0;
            if (limit >= MinMatch) {
                // Repeated offsets are tried first, and later candidates must be strictly longer,
                // so ties go to the cheaper codes without extra bits.
                for (std::uint32_t k = 0; k < 3; ++k) {
                    const std::uint32_t offset = repeated[k];
                    if (offset == 0 || offset > p || offset > MaxOffset) {
                        continue;
                    }
                    const std::uint32_t length = matchLength(p, offset, limit);
                    if (length >= MinMatch && length > bestLength) {
                        bestLength = length;
                        bestCode = k;
                        bestOffset = offset;
                    }
                }
                if (limit >= 3 && p + 3 <= n) {
                    std::int32_t candidate = head[hashAt(p)];
                    // The list runs from the newest position back, so offsets only grow and the
                    // first one out of reach ends the search. Hash collisions are harmless because
                    // matchLength compares the real bytes.
                    for (std::uint32_t step = 0; step < options.searchDepth && candidate >= 0; ++step) {
                        const std::size_t offset = p - static_cast<std::size_t>(candidate);
                        if (offset > MaxOffset) {
                            break;
                        }
                        const std::uint32_t length = matchLength(p, offset, limit);
                        if (length >= 3 && length > bestLength) {
                            bestLength = length;
                            bestOffset = static_cast<std::uint32_t>(offset);
                            bestCode = bestOffset + 2;
                        }
                        candidate = chain[static_cast<std::size_t>(candidate)];
                    }
                }
            }
            if (bestLength == 0) {
                block.tokens.push_back({0, stored[p], 0});
                insert(p);
                ++p;
                continue;
            }
            block.tokens.push_back({bestLength, 0, bestCode});
            // A reused offset swaps places with the first, and code 0 changes nothing. A new
            // offset goes to the front and pushes out the third: 9 turns 1, 1, 1 into 9, 1, 1.
            if (bestCode == 1) {
                std::swap(repeated[0], repeated[1]);
            } else if (bestCode == 2) {
                std::swap(repeated[0], repeated[2]);
            } else if (bestCode >= 3) {
                repeated = {bestOffset, repeated[0], repeated[1]};
            }
            // Positions inside the match are entered as well, so later matches can start in the
            // middle of it.
            for (std::size_t i = 0; i < bestLength; ++i) {
                insert(p + i);
            }
            p += bestLength;
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<std::uint8_t> LzxWriter::Compress(std::span<const std::uint8_t> data, const Options& options) {
    return EncodeBlocks(Tokenize(data, options), options);
}

}  // namespace testsupport
