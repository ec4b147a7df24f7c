#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <streambuf>
#include <vector>

#include "framework/content/ByteBufferPool.h"

namespace fw {

// Decodes one LZ4 block (no frame, no size prefix, no checksum) that runs to the end of its
// source, a caller-sized piece per read; a read may stop anywhere inside a sequence and the next
// one resumes there. Input is taken from the source in large pieces into a staging area. The last
// 64 KiB of output stay as history for back references, in order and in one piece, so that no
// match has to wrap: reads of up to 192 KiB are decoded right behind that history and
// copied out, larger ones straight into the caller's memory. The stream is also a
// std::streambuf, so a std::istream (and the binary readers over one) can read it; such an
// istream should have badbit in its exception mask so that a corrupt block reaches the reader as
// ContentLoadError.
class Lz4BlockReadStream : public std::streambuf {
public:
    static constexpr std::int32_t RingSize = 65536;
    static constexpr std::int32_t StagingSize = 16384;

    // Without a source; Reset must give one before the first read.
    Lz4BlockReadStream();
    // The source is not owned and is never closed; at most sourceLength bytes are taken from it.
    Lz4BlockReadStream(std::istream& source, std::int64_t sourceLength);

    ~Lz4BlockReadStream() override;
    Lz4BlockReadStream(const Lz4BlockReadStream&) = delete;
    Lz4BlockReadStream& operator=(const Lz4BlockReadStream&) = delete;

    // Starts a new block. The history keeps its bytes: a reused stream starts with the previous
    // output as history.
    void Reset(std::istream& source, std::int64_t sourceLength);

    // Writes at most count decoded bytes into destination from index offset on and answers how
    // many it wrote; 0 once the compressed data is exhausted. A truncated block simply ends early.
    // Bytes of the destination past the answered count (within count) may have been overwritten.
    // A back reference with offset 0 raises ContentLoadError.
    std::int32_t Read(std::span<std::uint8_t> destination, std::int32_t offset, std::int32_t count);

    bool CanRead() const noexcept { return true; }
    bool CanSeek() const noexcept { return false; }
    bool CanWrite() const noexcept { return false; }
    void Flush() noexcept {}
    [[noreturn]] std::int64_t Length() const;
    [[noreturn]] std::int64_t Position() const;
    [[noreturn]] void SetPosition(std::int64_t position);
    [[noreturn]] std::int64_t Seek(std::int64_t offset, std::ios_base::seekdir origin);
    [[noreturn]] void SetLength(std::int64_t length);
    [[noreturn]] void Write(std::span<const std::uint8_t> source, std::int32_t offset, std::int32_t count);

    // Lets go of the source without closing it; later reads raise InvalidOperationError.
    void Dispose() noexcept;

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char_type* destination, std::streamsize count) override;

private:
    // Room behind the history for reads decoded in place; the history slides back to the front
    // of the buffer when a read would not fit. A megabyte, so that the slide (64 KiB moved) comes
    // once per megabyte of small reads, and reads of up to a megabyte find every match in one piece.
    static constexpr std::int32_t WindowSize = 16 * RingSize;
    // Reads up to this size are decoded in the window and copied out; larger ones go straight into
    // the caller's memory (only their first 64 KiB can reach into the history), which spares
    // copying all of a large read for the cost of keeping its last 64 KiB.
    static constexpr std::int32_t InPlaceLimit = 3 * RingSize;
    static constexpr std::int32_t HistoryCapacity = RingSize + WindowSize;
    static constexpr std::int32_t StagingStart = HistoryCapacity;
    static constexpr std::int32_t BufferSize = HistoryCapacity + StagingSize;

    std::int32_t Staged() const noexcept { return inputEnd_ - inputPosition_; }
    std::int32_t TakeFromSource(std::uint8_t* destination, std::int64_t count);
    std::int32_t RefillStaging(std::int32_t at, std::int32_t maximum);
    std::int32_t ReadSourceByte();
    std::int32_t ReadSourceUInt16();
    std::int32_t CopyLiterals(std::uint8_t* destination, std::int32_t count);
    std::int32_t CopyMatch(std::uint8_t* output, std::int32_t written, std::int32_t count, std::int32_t offset) noexcept;
    void TopUpStaging();
    std::int32_t DecodeStagedSequences(std::uint8_t* output, std::int32_t written, std::int32_t count, bool& wantsInput);
    std::int32_t Decode(std::uint8_t* output, std::int32_t count);
    void MakeRoomBehindHistory(std::int32_t count) noexcept;
    void RememberOutput(const std::uint8_t* output, std::int32_t produced) noexcept;

    std::istream* source_ = nullptr;
    // Lent by a pool that outlives the stream: every compressed asset makes a stream, and a fresh
    // megabyte for each (mapped, filled and unmapped again) would cost more than small assets' decoding.
    ByteBufferPool::Buffer buffer_;
    std::int64_t sourceRemaining_ = 0;
    // Where the next byte would go if the history were a 64 KiB ring filled read by read (a read
    // of 64 KiB or more replacing it whole); a reset lays the history out as that ring.
    std::int32_t ringPosition_ = 0;
    // One past the newest history byte in buffer_; the 64 KiB before it are the history.
    std::int32_t historyEnd_ = RingSize;
    std::int32_t inputPosition_ = StagingStart;
    std::int32_t inputEnd_ = StagingStart;
    std::int32_t phase_ = 0;
    // 64-bit so that long runs of 255 extension bytes in hostile data cannot overflow.
    std::int64_t literalsLeft_ = 0;
    std::int64_t matchLeft_ = 0;
    std::int32_t matchOffset_ = 0;
    std::vector<char> getArea_;
};

}  // namespace fw
