#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <vector>

#include "framework/base/Errors.h"

namespace game {

// Compressed input that is not one whole gzip member: bad header, damaged deflate data, a CRC-32 or
// length in the trailer that does not match what was inflated, bytes after the member, or input
// that ends early.
class GzipDataError : public fw::GeneralError {
public:
    using fw::GeneralError::GeneralError;
};

// Reads one gzip member (RFC 1952) from an underlying stream and yields its inflated bytes. The
// trailer's CRC-32 and length are checked when the member ends, so the last read of a damaged or
// truncated file fails instead of ending quietly; a reader that stops early checks nothing, which
// is why file readers use ReadToEnd or read until end of data.
//
// Errors surface as GzipDataError from the read that meets them (the stream is built to let
// exceptions from its buffer through).
class GzipInputStream : public std::istream {
public:
    // The source is not owned and must outlive the stream.
    explicit GzipInputStream(std::istream& compressed);
    // Takes ownership of the source.
    explicit GzipInputStream(std::unique_ptr<std::istream> compressed);
    ~GzipInputStream() override;
    GzipInputStream(const GzipInputStream&) = delete;
    GzipInputStream& operator=(const GzipInputStream&) = delete;

    // Inflated bytes handed out so far.
    std::uint64_t BytesRead() const noexcept;

    // Ends reading where the reader stopped and checks the trailer against what was handed out: the
    // member must end right after those bytes (its CRC-32 and length then cover exactly them), so
    // inflated bytes left unread, a damaged or missing trailer, or bytes after the member raise
    // GzipDataError. The source is released either way; later reads meet the end of data and a second
    // Close does nothing.
    void Close();

    // Inflates the whole member and checks its trailer. Output beyond maxBytes is refused with a
    // GzipDataError, so a small file cannot inflate into unbounded memory.
    static std::vector<std::uint8_t> ReadToEnd(std::istream& compressed, std::size_t maxBytes = DefaultMaxBytes);
    static std::vector<std::uint8_t> Decompress(const std::vector<std::uint8_t>& compressed,
                                                std::size_t maxBytes = DefaultMaxBytes);
    // A gzip member of the bytes (tools and tests).
    static std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>& bytes, int level = 9);

    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} << 20;

private:
    class Buffer;
    std::unique_ptr<std::istream> owned_;
    std::unique_ptr<Buffer> buffer_;
};

}  // namespace game
