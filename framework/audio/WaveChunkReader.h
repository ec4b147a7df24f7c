#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace fw {

// Reads the little-endian fields of RIFF chunks from a stream, bounding every size by what the
// stream still holds (when it can tell) so that a lying chunk size fails early instead of
// allocating hugely or seeking past the end. Every shortfall raises EndOfDataError.
class WaveChunkReader {
public:
    explicit WaveChunkReader(std::istream& stream);

    void Read(std::uint8_t* destination, std::size_t count);
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::int16_t ReadInt16();
    std::string ReadId();
    std::vector<std::uint8_t> ReadBytes(std::int64_t count);
    // Seeks forward when the stream can seek; otherwise reads and drops.
    void Skip(std::int64_t count);

private:
    std::istream& stream_;
    bool seekable_ = false;
    std::int64_t remaining_ = 0;
};

}  // namespace fw
