#pragma once

#include <cstdint>
#include <istream>

#include "framework/content/LzxFrameStream.h"

namespace fw {

// An input stream over an LZX-compressed payload read from another stream. The payload is
// decompressed when the stream is made, so a corrupt payload raises ContentLoadError here.
class LzxPayloadStream : public std::istream {
public:
    LzxPayloadStream(std::istream& source, std::int32_t decompressedSize, std::int64_t compressedSize)
        : std::istream(nullptr), frames_(source, decompressedSize, compressedSize) {
        rdbuf(&frames_);
        exceptions(std::ios::badbit);
    }
    ~LzxPayloadStream() override { frames_.Dispose(); }

    LzxPayloadStream(const LzxPayloadStream&) = delete;
    LzxPayloadStream& operator=(const LzxPayloadStream&) = delete;

private:
    LzxFrameStream frames_;
};

}  // namespace fw
