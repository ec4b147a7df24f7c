/*
 * Reads fields and byte runs from a wave stream while counting down the bytes it still holds. The
 * constructor measures that length once, by seeking to the end and back; Read, which the field
 * readers go through, and Skip then keep the count in step. On a stream that cannot seek the count
 * means nothing, and a short read is what reveals the end.
 */
#include "framework/audio/WaveChunkReader.h"

#include <algorithm>

#include "framework/base/Errors.h"

namespace fw {

WaveChunkReader::WaveChunkReader(std::istream& stream) : stream_(stream) {
    const std::istream::pos_type here = stream_.tellg();
    if (here != std::istream::pos_type(-1)) {
        stream_.seekg(0, std::ios::end);
        const std::istream::pos_type end = stream_.tellg();
        stream_.seekg(here);
        if (end != std::istream::pos_type(-1) && stream_) {
            seekable_ = true;
            remaining_ = static_cast<std::int64_t>(end - here);
        }
    }
    // A failed probe leaves error bits set, and with them the reads that follow would deliver
    // nothing.
    stream_.clear();
}

void WaveChunkReader::Read(std::uint8_t* destination, std::size_t count) {
    if (seekable_ && static_cast<std::int64_t>(count) > remaining_) {
        throw EndOfDataError("wave data ends inside a chunk");
    }
    stream_.read(reinterpret_cast<char*>(destination), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(stream_.gcount()) != count) {
        throw EndOfDataError("wave data ends inside a chunk");
    }
    remaining_ -= static_cast<std::int64_t>(count);
}

std::uint32_t WaveChunkReader::ReadUInt32() {
    std::uint8_t b[4];
    // Low byte first: the bytes 44 AC 00 00 (hex) give 44100.
    Read(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int16_t WaveChunkReader::ReadInt16() {
    std::uint8_t b[2];
    Read(b, 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

std::string WaveChunkReader::ReadId() {
    char id[4];
    Read(reinterpret_cast<std::uint8_t*>(id), 4);
    return std::string(id, 4);
}

std::vector<std::uint8_t> WaveChunkReader::ReadBytes(std::int64_t count) {
    if (seekable_ && count > remaining_) {
        throw EndOfDataError("the data chunk runs past the end of the wave data");
    }
    // Without a known length, grow piece by piece so a false size cannot force a huge allocation.
    std::vector<std::uint8_t> bytes;
    constexpr std::int64_t Piece = 1 << 20;
    // 2,500,000 bytes arrive as two pieces of 1,048,576 and one of 402,848. A zero or negative
    // count gives an empty vector.
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t take = std::min(Piece, count - done);
        bytes.resize(static_cast<std::size_t>(done + take));
        Read(bytes.data() + done, static_cast<std::size_t>(take));
        done += take;
    }
    return bytes;
}

void WaveChunkReader::Skip(std::int64_t count) {
    if (count <= 0) {
        return;
    }
    if (seekable_) {
        if (count > remaining_) {
            throw EndOfDataError("a chunk runs past the end of the wave data");
        }
        stream_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
        if (!stream_) {
            throw EndOfDataError("a chunk runs past the end of the wave data");
        }
        // seekg bypasses Read, so the count has to be lowered here.
        remaining_ -= count;
        return;
    }
    std::uint8_t scratch[4096];
    while (count > 0) {
        const std::int64_t take = std::min<std::int64_t>(count, sizeof scratch);
        Read(scratch, static_cast<std::size_t>(take));
        count -= take;
    }
}

}  // namespace fw
