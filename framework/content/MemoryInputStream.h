#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <vector>

namespace fw {

// A read-only, seekable input stream over bytes that it owns. Used for asset bytes that come from
// memory rather than from a bundle file.
class MemoryInputStream : public std::istream {
public:
    explicit MemoryInputStream(std::vector<std::uint8_t> bytes);

    MemoryInputStream(const MemoryInputStream&) = delete;
    MemoryInputStream& operator=(const MemoryInputStream&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::vector<std::uint8_t>& bytes);

    protected:
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    };

    std::vector<std::uint8_t> bytes_;
    Buffer buffer_;
};

}  // namespace fw
