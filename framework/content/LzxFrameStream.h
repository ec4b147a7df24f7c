#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <streambuf>
#include <vector>

namespace fw {

// The LZX-compressed payload of an asset file, decompressed whole at construction and then read
// from memory. The payload is a series of frames, each a header (2 bytes: the compressed size of
// a 32 KiB frame; or 5 bytes: 0xFF, the frame's decompressed size, its compressed size, both
// big-endian) and an LZX bit stream that continues the previous frame's decoder state.
//
// Decoding stops at the first frame that fails, at a frame size of 0 and where the input ends
// inside a frame header. A payload that does not come to exactly the announced size raises
// ContentLoadError. The stream is also a std::streambuf, so a std::istream can read it.
class LzxFrameStream : public std::streambuf {
public:
    static constexpr std::int32_t WindowBits = 16;
    static constexpr std::int32_t FrameSize = 32768;

    // Reads the frames from the source's position on; compressedSize counts from there and ends
    // the series (a frame that starts before it is decoded whole).
    LzxFrameStream(std::istream& source, std::int32_t decompressedSize, std::int64_t compressedSize);

    LzxFrameStream(const LzxFrameStream&) = delete;
    LzxFrameStream& operator=(const LzxFrameStream&) = delete;

    // Copies at most count bytes into destination from index offset on; 0 at the end.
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

    // Frees the decompressed payload; later reads raise ObjectDisposedError.
    void Dispose() noexcept;

private:
    void DecompressFrames(std::istream& source, std::int32_t decompressedSize, std::int64_t compressedSize);

    std::vector<std::uint8_t> decompressed_;
    bool disposed_ = false;
};

}  // namespace fw
