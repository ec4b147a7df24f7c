/*
 * Turns a framed LZX payload into one block of memory and serves it as a forward-only stream. The
 * constructor runs DecompressFrames, which reads headers and compressed bytes from the source's
 * buffer, passes the frames in order through a single decoder and checks the total size. It then
 * points the std::streambuf get area at the result. Read and a std::istream on top take bytes
 * through that same get pointer, so the two share one position. Dispose frees the memory and
 * empties the get area.
 */
#include "framework/content/LzxFrameStream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/LzxDecompressor.h"

namespace fw {

namespace {

// As this first byte selects the long header, a short one can announce at most 0xFEFF (65279)
// compressed bytes.
constexpr int LongHeaderMark = 0xFF;
// A first guess at the expansion of the remaining input, for the up-front allocation only.
constexpr std::int64_t ExpectedRatio = 8;

// Bytes between the source's position and its end, or -1 when the source cannot tell.
std::int64_t BytesLeft(std::streambuf& input) {
    const auto here = input.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == std::streambuf::pos_type(-1)) {
        return -1;
    }
    const auto end = input.pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // Asking for the end moved the read position. It is put back before either result is used, or
    // the first header would be read from the wrong place.
    input.pubseekpos(here, std::ios_base::in);
    if (end == std::streambuf::pos_type(-1)) {
        return -1;
    }
    return static_cast<std::int64_t>(end) - static_cast<std::int64_t>(here);
}

}  // namespace

LzxFrameStream::LzxFrameStream(std::istream& source, std::int32_t decompressedSize, std::int64_t compressedSize) {
    DecompressFrames(source, decompressedSize, compressedSize);
    // Set only after the last frame, because the vector may reallocate while it grows and would
    // leave earlier pointers dangling.
    char* begin = reinterpret_cast<char*>(decompressed_.data());
    setg(begin, begin, begin + decompressed_.size());
}

void LzxFrameStream::DecompressFrames(std::istream& source, std::int32_t decompressedSize, std::int64_t compressedSize) {
    if (decompressedSize < 0) {
        throw ContentLoadError("LZX decompression failed: the payload size is negative");
    }
    std::streambuf* input = source.rdbuf();
    if (input == nullptr) {
        throw ContentLoadError("LZX decompression failed: no source");
    }
    const auto wanted = static_cast<std::size_t>(decompressedSize);
    const std::int64_t left = BytesLeft(*input);
    const std::int64_t inputBound = left < 0 ? compressedSize : std::min(left, compressedSize);
    // 1000 compressed bytes give 1000 * 8 + 32768 = 40768, which is then capped at the announced
    // size. A low guess only costs a reallocation later.
    const std::int64_t guess = std::max<std::int64_t>(inputBound, 0) * ExpectedRatio + FrameSize;
    decompressed_.reserve(static_cast<std::size_t>(std::min<std::int64_t>(guess, decompressedSize)));

    // Must stay outside the loop: a decoder made anew for each frame would lose the window and
    // repeated offsets that later frames refer to.
    LzxDecompressor decoder(WindowBits);
    // Sized once for the largest frame: frames come every 32 KiB of output. Decoding finishes
    // before any other stream's starts on this thread, so one buffer per thread serves them all.
    thread_local std::vector<std::uint8_t> frame(0xFFFF);
    std::int64_t taken = 0;
    while (compressedSize > 0 && taken < compressedSize) {
        std::int32_t header[5] = {};
        header[0] = input->sbumpc();
        header[1] = header[0] == std::streambuf::traits_type::eof() ? header[0] : input->sbumpc();
        std::int32_t headerLength = 2;
        if (header[0] == LongHeaderMark) {
            headerLength = 5;
            // Stops at the first end of input, whose eof value stays in the array for the test
            // below to find.
            for (int i = 2; i < 5 && header[i - 1] != std::streambuf::traits_type::eof(); ++i) {
                header[i] = input->sbumpc();
            }
        }
        // The input ending inside a frame header ends the payload.
        if (std::any_of(header, header + headerLength, [](std::int32_t value) { return value == std::streambuf::traits_type::eof(); })) {
            break;
        }
        std::uint32_t frameSize = FrameSize;
        std::uint32_t frameBytes = (static_cast<std::uint32_t>(header[0]) << 8) | static_cast<std::uint32_t>(header[1]);
        if (headerLength == 5) {
            // The bytes FF 10 00 02 34 give a frame of 0x1000 = 4096 bytes, decoded from 0x0234 =
            // 564 compressed ones.
            frameSize = (static_cast<std::uint32_t>(header[1]) << 8) | static_cast<std::uint32_t>(header[2]);
            frameBytes = (static_cast<std::uint32_t>(header[3]) << 8) | static_cast<std::uint32_t>(header[4]);
        }
        // Ends the series without an error; the size check after the loop decides whether the
        // payload was complete.
        if (frameSize == 0 || frameBytes == 0) {
            break;
        }
        // The subtraction cannot wrap, since each frame accepted so far fitted the remainder. With
        // 40000 bytes announced, 7232 remain after one full frame, so the next needs a long header
        // giving no more than that.
        if (frameSize > wanted - decompressed_.size()) {
            throw ContentLoadError("LZX decompression failed: the frames hold more than the announced " +
                                   std::to_string(decompressedSize) + " bytes");
        }
        // frameBytes is built from two bytes, so it cannot exceed the buffer's 0xFFFF.
        const std::streamsize got = input->sgetn(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frameBytes));
        if (got != static_cast<std::streamsize>(frameBytes)) {
            throw ContentLoadError("LZX decompression failed: the payload ends inside frame " +
                                   std::to_string(decoder.FramesDecoded()));
        }
        if (decoder.DecodeBlock(std::span<const std::uint8_t>(frame.data(), frameBytes), decompressed_,
                                static_cast<std::int32_t>(frameSize)) != 0) {
            throw ContentLoadError("LZX decompression failed: frame " + std::to_string(decoder.FramesDecoded()) +
                                   " is corrupt (" + decoder.FailureReason() + ")");
        }
        taken += headerLength + static_cast<std::int64_t>(frameBytes);
    }
    if (decompressed_.size() != wanted) {
        throw ContentLoadError("LZX decompression failed: " + std::to_string(decompressed_.size()) + " of " +
                               std::to_string(decompressedSize) + " bytes");
    }
}

std::int64_t LzxFrameStream::Length() const { throw NotSupportedError("an LZX frame stream has no length"); }
std::int64_t LzxFrameStream::Position() const { throw NotSupportedError("an LZX frame stream has no position"); }
void LzxFrameStream::SetPosition(std::int64_t) { throw NotSupportedError("an LZX frame stream cannot seek"); }
std::int64_t LzxFrameStream::Seek(std::int64_t, std::ios_base::seekdir) {
    throw NotImplementedError("an LZX frame stream cannot seek");
}
void LzxFrameStream::SetLength(std::int64_t) { throw NotImplementedError("an LZX frame stream has no length"); }
void LzxFrameStream::Write(std::span<const std::uint8_t>, std::int32_t, std::int32_t) {
    throw NotImplementedError("an LZX frame stream is read-only");
}

// Swapping with a temporary releases the storage, which clear() would keep. The get area must go
// with it, as its pointers would dangle; a std::istream on top then sees end of file, while Read
// raises an error.
void LzxFrameStream::Dispose() noexcept {
    disposed_ = true;
    std::vector<std::uint8_t>().swap(decompressed_);
    setg(nullptr, nullptr, nullptr);
}

std::int32_t LzxFrameStream::Read(std::span<std::uint8_t> destination, std::int32_t offset, std::int32_t count) {
    if (destination.data() == nullptr && !(destination.empty() && offset == 0 && count == 0)) {
        throw ArgumentNullError("destination");
    }
    // Subtracting in 64 bits avoids the overflow that offset + count could cause. A destination of
    // 10 bytes with a count of 4 accepts offsets 0 to 6.
    if (offset < 0 || count < 0 || static_cast<std::int64_t>(destination.size()) - count < offset) {
        throw ArgumentOutOfRangeError("offset and count must lie inside the destination");
    }
    if (disposed_) {
        throw ObjectDisposedError("LzxFrameStream");
    }
    // With 100 bytes left, calls for 64 return 64, then 36, then 0. The step never exceeds count,
    // so it fits the int that gbump takes.
    const std::int64_t step = std::min<std::int64_t>(count, egptr() - gptr());
    if (step > 0) {
        std::memcpy(destination.data() + offset, gptr(), static_cast<std::size_t>(step));
        gbump(static_cast<int>(step));
    }
    return static_cast<std::int32_t>(step);
}

}  // namespace fw
