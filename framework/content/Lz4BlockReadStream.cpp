#include "framework/content/Lz4BlockReadStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"

namespace fw {

namespace {

constexpr std::size_t GetAreaSize = 16384;
// Room after the staging area, so that literal copies may move whole chunks past the staged end.
constexpr std::int32_t InputSlack = 64;

// The buffers of streams that ended, for the next ones; a few cover nested loads on a few threads.
ByteBufferPool& WindowPool() {
    static ByteBufferPool pool(0, 4);
    return pool;
}
// Copies that may write whole chunks past their end need this much room left in the read.
constexpr std::int64_t ChunkRoom = 32;
// A sequence with fewer than 15 literals whose token sits this far before the staged end has its
// literals and its offset staged.
constexpr std::int32_t ShortSequenceInput = 32;
// Room for the short path's fixed-size copies: 16 literal bytes and 24 match bytes.
constexpr std::int64_t ShortSequenceRoom = 48;

inline std::uint32_t LoadLittleEndian16(const std::uint8_t* at) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t value = 0;
        std::memcpy(&value, at, 2);
        return value;
    } else {
        return static_cast<std::uint32_t>(at[0] | (at[1] << 8));
    }
}

// For an offset of 1..7: the smallest whole number of periods of that length that is at least 8
// (a table: a division on every short-offset match costs more than the copy).
constexpr std::array<std::int32_t, 8> PeriodsOfEight = {0, 8, 8, 9, 8, 10, 12, 14};

// Copies n bytes in 16-byte chunks; up to 15 bytes past n are read and written too.
inline void CopyChunks16(std::uint8_t* to, const std::uint8_t* from, std::int64_t n) noexcept {
    for (std::int64_t i = 0; i < n; i += 16) {
        std::memcpy(to + i, from + i, 16);
    }
}

// Copies a match of n bytes from offset bytes back (1 <= offset <= bytes before to), writing up
// to ChunkRoom - 1 bytes past n. A chunk never reads bytes that it or a later chunk writes.
inline void CopyMatchWithRoom(std::uint8_t* to, std::int32_t offset, std::int64_t n) noexcept {
    const std::uint8_t* from = to - offset;
    if (offset >= 16) {
        CopyChunks16(to, from, n);
        return;
    }
    if (offset >= 8) {
        for (std::int64_t i = 0; i < n; i += 8) {
            std::memcpy(to + i, from + i, 8);
        }
        return;
    }
    // A short offset repeats a pattern of offset bytes: lay down the first eight one by one, then
    // copy eight at a time from a whole number of periods back that is at least eight.
    for (std::int32_t i = 0; i < 8; ++i) {
        to[i] = from[i];
    }
    const std::int32_t distance = PeriodsOfEight[static_cast<std::size_t>(offset)];
    for (std::int64_t i = 8; i < n; i += 8) {
        std::memcpy(to + i, to + i - distance, 8);
    }
}

// Decodes the common short sequence (fewer than 15 literals, a match of at most 18 bytes) as
// fixed-size copies, or answers false and moves nothing when the sequence at in is not one. The
// caller guarantees 32 staged bytes at in and 48 bytes of room at out. Matches come from the
// bytes before out; with MayReachHistory the output may begin apart from the history (which ends
// at historyEnd) and a match may lie whole in that history, otherwise the caller guarantees that
// every offset stays inside memory that holds the right bytes.
template <bool MayReachHistory>
inline bool DecodeShortSequence(const std::uint8_t*& in, std::uint8_t*& out, const std::uint8_t* output,
                                const std::uint8_t* historyEnd) noexcept {
    // The next token's address is this token's plus 3 plus the literal count: with the 3 added
    // first, only one addition waits for the token's load on the token-to-token chain that bounds
    // the speed here (the same for the output position).
    const std::uint8_t* const afterOffset = in + 3;
    const std::uint32_t token = *in;
    const std::uint32_t literals = token >> 4;
    const std::uint32_t match = (token & 0x0F) + 4;
    const std::uint32_t offset = LoadLittleEndian16(in + 1 + literals);
    if (literals == 15 || match == 19 || offset == 0) {
        return false;
    }
    std::uint8_t* to = out + literals;
    std::uint8_t* const next = out + (literals + match);
    const std::uint8_t* from = nullptr;
    // A match closer than 8 bytes overlaps its own output within a chunk.
    bool overlapping = offset < 8;
    if constexpr (MayReachHistory) {
        const auto inOutput = static_cast<std::uint64_t>(to - output);
        if (offset <= inOutput) {
            from = to - offset;
        } else {
            // Chunks past the match's end read whatever follows the history, harmlessly.
            const std::uint64_t behind = offset - inOutput;
            if (behind < match) {
                return false;
            }
            from = historyEnd - behind;
            overlapping = false;
        }
    } else {
        from = to - offset;
    }
    std::memcpy(out, in + 1, 16);
    if (!overlapping) {
        // Each chunk reads only bytes written before it.
        std::memcpy(to, from, 8);
        std::memcpy(to + 8, from + 8, 8);
        std::memcpy(to + 16, from + 16, 8);
    } else {
        // The match repeats a pattern of offset bytes: lay down the first eight one by one, then
        // copy from a whole number of periods back that is at least eight.
        for (std::uint32_t i = 0; i < 8; ++i) {
            to[i] = from[i];
        }
        const std::uint32_t distance = PeriodsOfEight[offset];
        std::memcpy(to + 8, to + 8 - distance, 8);
        std::memcpy(to + 16, to + 16 - distance, 8);
    }
    out = next;
    in = afterOffset + literals;
    return true;
}

}  // namespace

Lz4BlockReadStream::Lz4BlockReadStream()
    : buffer_(WindowPool().Get(BufferSize + InputSlack)), getArea_(GetAreaSize) {
    // A new stream's history is zeros. The window behind it is not cleared (an asset load should not
    // pay for clearing a megabyte it may never touch): bytes of it that no read has written are at
    // most copied past the end of what a read delivers, never delivered.
    std::memset(buffer_.data(), 0, RingSize);
    std::memset(buffer_.data() + StagingStart, 0, static_cast<std::size_t>(StagingSize + InputSlack));
}

Lz4BlockReadStream::~Lz4BlockReadStream() {
    if (!buffer_.empty()) {
        WindowPool().Return(std::move(buffer_));
    }
}

Lz4BlockReadStream::Lz4BlockReadStream(std::istream& source, std::int64_t sourceLength) : Lz4BlockReadStream() {
    Reset(source, sourceLength);
}

void Lz4BlockReadStream::Reset(std::istream& source, std::int64_t sourceLength) {
    source_ = &source;
    sourceRemaining_ = sourceLength < 0 ? 0 : sourceLength;
    // A reused stream sees its history as a 64 KiB ring of output that restarts at position 0
    // with its old bytes: lay the history out as that ring would hold it.
    std::memmove(buffer_.data(), buffer_.data() + (historyEnd_ - RingSize), RingSize);
    std::rotate(buffer_.data(), buffer_.data() + (RingSize - ringPosition_), buffer_.data() + RingSize);
    historyEnd_ = RingSize;
    ringPosition_ = 0;
    inputPosition_ = StagingStart;
    inputEnd_ = StagingStart;
    phase_ = 0;
    literalsLeft_ = 0;
    matchLeft_ = 0;
    matchOffset_ = 0;
    setg(getArea_.data(), getArea_.data(), getArea_.data());
}

void Lz4BlockReadStream::Dispose() noexcept { source_ = nullptr; }

std::int64_t Lz4BlockReadStream::Length() const { throw NotSupportedError("an LZ4 block stream has no length"); }
std::int64_t Lz4BlockReadStream::Position() const { throw NotSupportedError("an LZ4 block stream has no position"); }
void Lz4BlockReadStream::SetPosition(std::int64_t) { throw NotSupportedError("an LZ4 block stream cannot seek"); }
std::int64_t Lz4BlockReadStream::Seek(std::int64_t, std::ios_base::seekdir) {
    throw NotSupportedError("an LZ4 block stream cannot seek");
}
void Lz4BlockReadStream::SetLength(std::int64_t) { throw NotSupportedError("an LZ4 block stream has no length"); }
void Lz4BlockReadStream::Write(std::span<const std::uint8_t>, std::int32_t, std::int32_t) {
    throw NotSupportedError("an LZ4 block stream is read-only");
}

std::int32_t Lz4BlockReadStream::TakeFromSource(std::uint8_t* destination, std::int64_t count) {
    const std::int64_t wanted = std::min(count, sourceRemaining_);
    if (wanted <= 0) {
        return 0;
    }
    // Straight from the source's buffer: the istream layer adds a sentry per call, and these
    // calls come every hundred bytes or so.
    std::streambuf* buffer = source_->rdbuf();
    if (buffer == nullptr) {
        return 0;
    }
    const auto got = static_cast<std::int32_t>(buffer->sgetn(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(wanted)));
    sourceRemaining_ -= got;
    return got;
}

std::int32_t Lz4BlockReadStream::RefillStaging(std::int32_t at, std::int32_t maximum) {
    const std::int32_t got = TakeFromSource(buffer_.data() + at, maximum);
    inputPosition_ = StagingStart;
    inputEnd_ = at + got;
    return got;
}

std::int32_t Lz4BlockReadStream::ReadSourceByte() {
    if (inputPosition_ == inputEnd_ && RefillStaging(StagingStart, StagingSize) == 0) {
        return -1;
    }
    return buffer_[static_cast<std::size_t>(inputPosition_++)];
}

std::int32_t Lz4BlockReadStream::ReadSourceUInt16() {
    // A source may deliver fewer bytes than asked for without being at its end: only a refill
    // that yields nothing means the data ended (taking a short refill for the end would cut the
    // payload short in the middle of an offset).
    while (Staged() < 2) {
        const std::int32_t staged = Staged();
        if (staged == 1) {
            buffer_[StagingStart] = buffer_[static_cast<std::size_t>(inputPosition_)];
        }
        inputPosition_ = StagingStart;
        inputEnd_ = StagingStart + staged;
        if (RefillStaging(StagingStart + staged, StagingSize - staged) == 0) {
            // Keep whatever arrived staged for the next attempt.
            return -1;
        }
    }
    const std::int32_t low = buffer_[static_cast<std::size_t>(inputPosition_)];
    const std::int32_t high = buffer_[static_cast<std::size_t>(inputPosition_ + 1)];
    inputPosition_ += 2;
    return low | (high << 8);
}

std::int32_t Lz4BlockReadStream::CopyLiterals(std::uint8_t* destination, std::int32_t count) {
    std::int32_t delivered = std::min(Staged(), count);
    std::memcpy(destination, buffer_.data() + inputPosition_, static_cast<std::size_t>(delivered));
    inputPosition_ += delivered;
    const std::int32_t rest = count - delivered;
    if (rest == 0) {
        return delivered;
    }
    if (rest < StagingSize) {
        RefillStaging(StagingStart, StagingSize);
        const std::int32_t more = std::min(Staged(), rest);
        std::memcpy(destination + delivered, buffer_.data() + inputPosition_, static_cast<std::size_t>(more));
        inputPosition_ += more;
        return delivered + more;
    }
    // Long literal runs bypass the staging area and land in the caller's buffer directly.
    return delivered + TakeFromSource(destination + delivered, rest);
}

std::int32_t Lz4BlockReadStream::CopyMatch(std::uint8_t* output, std::int32_t written, std::int32_t count,
                                           std::int32_t offset) noexcept {
    std::int32_t done = 0;
    // The piece of the match that lies before this read's output comes from the history.
    const std::int32_t behind = offset - written;
    if (behind >= 1) {
        const std::int32_t fromHistory = std::min(behind, count);
        std::memcpy(output + written, buffer_.data() + (historyEnd_ - behind), static_cast<std::size_t>(fromHistory));
        done = fromHistory;
    }
    // The rest repeats this read's own output; an offset shorter than the length repeats the last
    // offset bytes, so copy in chunks that never overlap and double as the pattern grows.
    std::uint8_t* to = output + written + done;
    const std::uint8_t* from = to - offset;
    std::int32_t left = count - done;
    if (left <= 32) {
        // Short matches, often with short offsets: a plain forward loop beats library calls.
        for (std::int32_t i = 0; i < left; ++i) {
            to[i] = from[i];
        }
        return count;
    }
    std::int32_t gap = offset;
    while (left > 0) {
        const std::int32_t step = std::min(left, gap);
        std::memcpy(to, from, static_cast<std::size_t>(step));
        to += step;
        left -= step;
        gap += step;
    }
    return count;
}

void Lz4BlockReadStream::TopUpStaging() {
    // Moves the staged tail to the front and fills the rest, so that a sequence cut by the end of
    // the staging area can still be decoded whole.
    const std::int32_t staged = Staged();
    std::memmove(buffer_.data() + StagingStart, buffer_.data() + inputPosition_, static_cast<std::size_t>(staged));
    inputPosition_ = StagingStart;
    inputEnd_ = StagingStart + staged;
    inputEnd_ += TakeFromSource(buffer_.data() + inputEnd_, StagingSize - staged);
}

std::int32_t Lz4BlockReadStream::DecodeStagedSequences(std::uint8_t* output, std::int32_t written, std::int32_t count,
                                                       bool& wantsInput) {
    // Whole sequences whose bytes are all staged and whose output fits are decoded in one go; the
    // first one that does not is left, untouched, to the phase machine (wantsInput tells whether
    // more staged input would have let it through). Everything lives in locals here: byte stores
    // through the output could otherwise alias this object's fields.
    // The buffer holds the history and, behind it, the staging area.
    const std::uint8_t* const staging = buffer_.data();
    // 64-bit positions: the token-to-token chain is what bounds the speed, and sign extensions
    // would lengthen it.
    std::int64_t at = inputPosition_;
    const std::int64_t end = inputEnd_;
    const std::int64_t shortInputLimit = end - ShortSequenceInput;
    const std::int64_t shortOutputLimit = static_cast<std::int64_t>(count) - ShortSequenceRoom;
    std::int64_t produced = written;
    const std::uint8_t* const historyEnd = staging + historyEnd_;
    const bool historyAdjacent = output == historyEnd;
    wantsInput = false;
    while (true) {
        // Short sequences first, on pointers: the token-to-token chain bounds the speed here.
        {
            const std::uint8_t* in = staging + at;
            const std::uint8_t* const inShortEnd = staging + shortInputLimit;
            std::uint8_t* out = output + produced;
            std::uint8_t* const outShortEnd = output + std::max<std::int64_t>(shortOutputLimit + 1, 0);
            // Output decoded right behind the history may reach back freely. Otherwise, until
            // this read has produced 64 KiB, a match may start in the history; after that no
            // offset can reach past this read's output, and the check goes.
            std::uint8_t* const outMayReachEnd = historyAdjacent ? output : output + std::min<std::int64_t>(RingSize, count);
            bool stopped = false;
            while (in <= inShortEnd && out < outShortEnd && out < outMayReachEnd) {
                if (!DecodeShortSequence<true>(in, out, output, historyEnd)) {
                    stopped = true;
                    break;
                }
            }
            // Two sequences per bounds check where both surely fit: a short sequence takes at
            // most 17 input bytes and writes at most 32 output bytes.
            while (!stopped && inShortEnd - in >= 51 && outShortEnd - out > 96) {
                if (!DecodeShortSequence<false>(in, out, output, historyEnd) ||
                    !DecodeShortSequence<false>(in, out, output, historyEnd) ||
                    !DecodeShortSequence<false>(in, out, output, historyEnd) ||
                    !DecodeShortSequence<false>(in, out, output, historyEnd)) {
                    stopped = true;
                }
            }
            while (!stopped && inShortEnd - in >= 17 && outShortEnd - out > 32) {
                if (!DecodeShortSequence<false>(in, out, output, historyEnd) ||
                    !DecodeShortSequence<false>(in, out, output, historyEnd)) {
                    stopped = true;
                }
            }
            while (!stopped && in <= inShortEnd && out < outShortEnd) {
                if (!DecodeShortSequence<false>(in, out, output, historyEnd)) {
                    break;
                }
            }
            at = in - staging;
            produced = out - output;
        }
        std::int64_t p = at;
        if (p == end) {
            wantsInput = true;
            break;
        }
        const std::int32_t token = staging[p++];
        std::int64_t literals = token >> 4;
        if (literals == 15) {
            std::int32_t extra = 255;
            while (extra == 255) {
                if (p == end) {
                    wantsInput = true;
                    goto done;
                }
                extra = staging[p++];
                literals += extra;
            }
        }
        if (end - p < literals + 2) {
            wantsInput = true;
            break;
        }
        const std::int64_t literalStart = p;
        p += literals;
        const std::int32_t offsetValue = staging[p] | (staging[p + 1] << 8);
        p += 2;
        std::int64_t match = (token & 0x0F) + 4;
        if (match == 19) {
            std::int32_t extra = 255;
            while (extra == 255) {
                if (p == end) {
                    wantsInput = true;
                    goto done;
                }
                extra = staging[p++];
                match += extra;
            }
        }
        const std::int64_t room = count - produced;
        // Offset 0 is left to the phase machine, which refuses it.
        if (offsetValue == 0 || room < literals + match) {
            break;
        }
        // Copies move whole chunks into the room that this read fills anyway; bytes past the
        // sequence are overwritten by the sequences that follow.
        std::uint8_t* to = output + produced;
        if (room - literals >= ChunkRoom) {
            CopyChunks16(to, staging + literalStart, literals);
        } else {
            std::memcpy(to, staging + literalStart, static_cast<std::size_t>(literals));
        }
        produced += literals;
        to += literals;
        if (offsetValue > produced && !historyAdjacent) {
            // Starts in the history, apart from this output: the general copy knows how.
            CopyMatch(output, static_cast<std::int32_t>(produced), static_cast<std::int32_t>(match), offsetValue);
        } else if (room - literals - match >= ChunkRoom) {
            CopyMatchWithRoom(to, offsetValue, match);
        } else {
            const std::uint8_t* from = to - offsetValue;
            for (std::int64_t i = 0; i < match; ++i) {
                to[i] = from[i];
            }
        }
        produced += match;
        at = p;
    }
done:
    inputPosition_ = static_cast<std::int32_t>(at);
    return static_cast<std::int32_t>(produced);
}

void Lz4BlockReadStream::MakeRoomBehindHistory(std::int32_t count) noexcept {
    if (historyEnd_ + static_cast<std::int64_t>(count) > HistoryCapacity) {
        std::memmove(buffer_.data(), buffer_.data() + (historyEnd_ - RingSize), RingSize);
        historyEnd_ = RingSize;
    }
}

void Lz4BlockReadStream::RememberOutput(const std::uint8_t* output, std::int32_t produced) noexcept {
    if (produced >= RingSize) {
        std::memcpy(buffer_.data(), output + (produced - RingSize), RingSize);
        historyEnd_ = RingSize;
        return;
    }
    MakeRoomBehindHistory(produced);
    if (produced > 0) {
        std::memcpy(buffer_.data() + historyEnd_, output, static_cast<std::size_t>(produced));
    }
    historyEnd_ += produced;
}

std::int32_t Lz4BlockReadStream::Read(std::span<std::uint8_t> destination, std::int32_t offset, std::int32_t count) {
    if (destination.data() == nullptr && !(destination.empty() && offset == 0 && count == 0)) {
        throw ArgumentNullError("destination");
    }
    if (offset < 0 || count < 0 || static_cast<std::int64_t>(destination.size()) - count < offset) {
        throw ArgumentOutOfRangeError("offset and count must lie inside the destination");
    }
    if (source_ == nullptr) {
        throw InvalidOperationError("the LZ4 block stream has no source");
    }
    std::uint8_t* target = destination.data() + offset;
    std::int32_t produced = 0;
    if (count <= InPlaceLimit) {
        // Decoded right behind the history, where every match finds its bytes in one piece, then
        // copied out: the copy that keeps the history is the one that delivers the bytes.
        MakeRoomBehindHistory(count);
        // The caller's memory is usually cold: asking for its lines now lets them arrive while
        // the window is decoded, so that the copy out does not wait on memory line by line.
        for (std::int32_t line = 0; line < count; line += 64) {
            __builtin_prefetch(target + line, 1, 3);
        }
        std::uint8_t* window = buffer_.data() + historyEnd_;
        produced = Decode(window, count);
        if (produced > 0) {
            std::memcpy(target, window, static_cast<std::size_t>(produced));
        }
        historyEnd_ += produced;
    } else {
        produced = Decode(target, count);
        RememberOutput(target, produced);
    }
    ringPosition_ = produced >= RingSize ? 0 : (ringPosition_ + produced) & (RingSize - 1);
    return produced;
}

std::int32_t Lz4BlockReadStream::Decode(std::uint8_t* output, std::int32_t count) {
    std::int32_t written = 0;
    bool inputEnded = false;
    while (written < count && !inputEnded) {
        switch (phase_) {
        case 1: {
            const std::int32_t extra = ReadSourceByte();
            if (extra < 0) {
                inputEnded = true;
                break;
            }
            literalsLeft_ += extra;
            if (extra != 255) {
                phase_ = 2;
            }
            break;
        }
        case 2: {
            const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(literalsLeft_, count - written));
            std::int32_t moved = 0;
            if (Staged() >= n) {
                std::memcpy(output + written, buffer_.data() + inputPosition_, static_cast<std::size_t>(n));
                inputPosition_ += n;
                moved = n;
            } else {
                moved = CopyLiterals(output + written, n);
                if (moved == 0) {
                    inputEnded = true;
                    break;
                }
            }
            written += moved;
            literalsLeft_ -= moved;
            if (literalsLeft_ == 0) {
                phase_ = 3;
            }
            break;
        }
        case 3: {
            const std::int32_t offsetValue = ReadSourceUInt16();
            if (offsetValue < 0) {
                inputEnded = true;
                break;
            }
            // Offset 0 would copy whatever the destination held before: not LZ4 data.
            if (offsetValue == 0) {
                throw ContentLoadError("corrupt LZ4 data: a back reference with offset 0");
            }
            matchOffset_ = offsetValue;
            phase_ = matchLeft_ == 19 ? 4 : 5;
            break;
        }
        case 4: {
            const std::int32_t extra = ReadSourceByte();
            if (extra < 0) {
                inputEnded = true;
                break;
            }
            matchLeft_ += extra;
            if (extra != 255) {
                phase_ = 5;
            }
            break;
        }
        case 5: {
            const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(matchLeft_, count - written));
            written += CopyMatch(output, written, n, matchOffset_);
            matchLeft_ -= n;
            if (matchLeft_ == 0) {
                phase_ = 0;
            }
            break;
        }
        default: {
            const std::int32_t before = written;
            bool wantsInput = false;
            written = DecodeStagedSequences(output, written, count, wantsInput);
            if (wantsInput && Staged() < StagingSize && sourceRemaining_ > 0) {
                TopUpStaging();
                written = DecodeStagedSequences(output, written, count, wantsInput);
            }
            if (written != before) {
                break;
            }
            const std::int32_t token = ReadSourceByte();
            if (token < 0) {
                inputEnded = true;
                break;
            }
            literalsLeft_ = token >> 4;
            matchLeft_ = (token & 0x0F) + 4;
            phase_ = literalsLeft_ == 15 ? 1 : (literalsLeft_ == 0 ? 3 : 2);
            break;
        }
        }
    }
    return written;
}

Lz4BlockReadStream::int_type Lz4BlockReadStream::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const std::int32_t got = Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(getArea_.data()), getArea_.size()),
                                  0, static_cast<std::int32_t>(getArea_.size()));
    setg(getArea_.data(), getArea_.data(), getArea_.data() + got);
    return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

std::streamsize Lz4BlockReadStream::xsgetn(char_type* destination, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        const std::streamsize buffered = egptr() - gptr();
        if (buffered > 0) {
            const std::streamsize step = std::min(buffered, count - done);
            std::memcpy(destination + done, gptr(), static_cast<std::size_t>(step));
            gbump(static_cast<int>(step));
            done += step;
            continue;
        }
        const std::streamsize left = count - done;
        if (left >= static_cast<std::streamsize>(getArea_.size())) {
            // Large reads decode straight into the caller's memory.
            const auto step = static_cast<std::int32_t>(std::min<std::streamsize>(left, std::numeric_limits<std::int32_t>::max()));
            const std::int32_t got =
                Read(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(destination + done), static_cast<std::size_t>(step)), 0,
                     step);
            if (got == 0) {
                break;
            }
            done += got;
        } else if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
            break;
        }
    }
    return done;
}

}  // namespace fw
