#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "framework/content/ByteBufferPool.h"

namespace fw {

class AssetReader;

// A run of bytes whose length a file states (buffer data, sound samples, headers), read into a
// buffer borrowed from the content pipeline's pool and given back when the object goes.
//
// The payload is a stream whose end is unknown until it is reached, so storage grows with the
// bytes actually read: a length far beyond the file costs no more memory than the bytes that back
// it, and the read ends in a ContentLoadError naming what was cut short.
class CountedBytes {
public:
    // The longest run: what GL and audio uploads take as a 32-bit count.
    static constexpr std::int64_t MaxCount = 0x7FFFFFFF;

    // Reads count bytes. ContentLoadError for a negative count, one beyond MaxCount, or a payload
    // that ends early; `what` names the run in the message.
    CountedBytes(AssetReader& input, std::int64_t count, const std::string& what);
    ~CountedBytes();
    CountedBytes(const CountedBytes&) = delete;
    CountedBytes& operator=(const CountedBytes&) = delete;

    // Exactly the bytes read.
    std::span<const std::uint8_t> Bytes() const noexcept { return {buffer_.data(), count_}; }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(count_); }
    // Hands the pooled buffer (the bytes first, possibly longer) to the caller, who returns it to
    // Pool(); nothing is left behind.
    ByteBufferPool::Buffer TakeBuffer() noexcept {
        count_ = 0;
        return std::move(buffer_);
    }

    // The pool shared with the texture readers.
    static ByteBufferPool& Pool();

private:
    ByteBufferPool::Buffer buffer_;
    std::size_t count_ = 0;
};

}  // namespace fw
