#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchsupport {

// zlib's own gunzip of one whole gzip member into a buffer of the known size: the anchor of the game's
// gzip file reads. Answers the bytes produced, 0 when the member did not end (damaged, or larger than
// the buffer).
inline std::size_t Gunzip(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    inflateInit2(&stream, 16 + MAX_WBITS);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    return result == Z_STREAM_END ? produced : 0;
}

}  // namespace benchsupport
