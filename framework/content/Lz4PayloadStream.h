#pragma once

#include <cstdint>
#include <istream>

#include "framework/content/Lz4BlockReadStream.h"

namespace fw {

// An input stream over an LZ4 block that is read from another stream. Decoding errors raised
// inside the block stream propagate out of the reads (badbit is in the exception mask) instead of
// being turned into a silent end of data.
class Lz4PayloadStream : public std::istream {
public:
    Lz4PayloadStream(std::istream& source, std::int64_t sourceLength) : std::istream(nullptr), block_(source, sourceLength) {
        rdbuf(&block_);
        exceptions(std::ios::badbit);
    }
    ~Lz4PayloadStream() override { block_.Dispose(); }

    Lz4PayloadStream(const Lz4PayloadStream&) = delete;
    Lz4PayloadStream& operator=(const Lz4PayloadStream&) = delete;

private:
    Lz4BlockReadStream block_;
};

}  // namespace fw
