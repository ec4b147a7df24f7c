/*
 * Presents an owned byte vector as an input stream. The whole vector becomes the get area once, so
 * reads and seeks just move the current pointer, and its end is the end of the stream.
 */
#include "framework/content/MemoryInputStream.h"

namespace fw {

MemoryInputStream::Buffer::Buffer(std::vector<std::uint8_t>& bytes) {
    // The get area never writes through these pointers; streambuf simply has no const flavour.
    char* begin = reinterpret_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
}

MemoryInputStream::Buffer::pos_type MemoryInputStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                       std::ios_base::openmode which) {
    if ((which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    const off_type size = egptr() - eback();
    off_type base = 0;
    if (direction == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (direction == std::ios_base::end) {
        base = size;
    }
    // Checked before adding, so a hostile offset cannot overflow.
    if ((offset < 0 && -offset > base) || (offset > 0 && offset > size - base)) {
        return pos_type(off_type(-1));
    }
    // With 10 bytes and a base of 4, offsets from -4 to 6 get here; 6 lands on the end, which is a
    // valid position.
    const off_type target = base + offset;
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

MemoryInputStream::Buffer::pos_type MemoryInputStream::Buffer::seekpos(pos_type position, std::ios_base::openmode which) {
    return seekoff(off_type(position), std::ios_base::beg, which);
}

MemoryInputStream::MemoryInputStream(std::vector<std::uint8_t> bytes)
    : std::istream(nullptr), bytes_(std::move(bytes)), buffer_(bytes_) {
    // The base is built before buffer_ exists, so it starts with no buffer; rdbuf attaches it and
    // clears the error state that the null buffer set.
    rdbuf(&buffer_);
}

}  // namespace fw
