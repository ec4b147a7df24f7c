/*
 * Reads little-endian fields from one of two sources, a byte span or a stream, where a non-null
 * stream_ selects the stream path. Every read ends up in ReadExactly, which fills a caller's
 * buffer, moves position_ and throws EndOfDataError when the source runs short. Fixed-size fields
 * are assembled from those bytes in ReadLittle, and strings and byte arrays add length checks on
 * top. Reads consume the source in order, so callers must ask for fields in the order they were
 * stored.
 */
#include "framework/base/BinaryReader.h"

#include <bit>
#include <cstring>

#include "framework/base/Errors.h"

namespace fw {

// Callers test stream_ first, because the 0 returned for a stream means "unknown", not "at the
// end". For a span, position_ never passes bytes_.size(), since each advance is checked
// beforehand, so the subtraction cannot wrap.
std::size_t BinaryReader::Remaining() const noexcept {
    if (stream_ != nullptr) {
        return 0;
    }
    return bytes_.size() - static_cast<std::size_t>(position_);
}

void BinaryReader::ReadExactly(std::span<std::uint8_t> destination) {
    // An empty request succeeds even at the end of the data, and the possibly null pointer of an
    // empty span never reaches memcpy.
    if (destination.empty()) {
        return;
    }
    if (stream_ == nullptr) {
        // Comparing the size with what is left, rather than adding it to position_, keeps a huge
        // request from overflowing the check.
        if (destination.size() > Remaining()) {
            throw EndOfDataError("unexpected end of data: needed " + std::to_string(destination.size()) +
                                 " bytes at offset " + std::to_string(position_) + ", " +
                                 std::to_string(Remaining()) + " left");
        }
        std::memcpy(destination.data(), bytes_.data() + position_, destination.size());
        position_ += destination.size();
        return;
    }
    // Fields of buffered streams are small and usually already in the buffer: take them straight from
    // it, without the sentry and the state bookkeeping of a formatted-stream read (the profile of a
    // data table load spent a third of its time there). Anything else goes the long way.
    std::streambuf* buffer = stream_->rdbuf();
    const auto size = static_cast<std::streamsize>(destination.size());
    // Going to the buffer directly bypasses the stream's own state check, so good() has to be
    // tested here. A stream already in error takes the read below, which delivers nothing and ends
    // in the exception.
    if (stream_->good() && buffer != nullptr && buffer->in_avail() >= size) {
        buffer->sgetn(reinterpret_cast<char*>(destination.data()), size);
        position_ += destination.size();
        return;
    }
    stream_->read(reinterpret_cast<char*>(destination.data()), size);
    const auto got = static_cast<std::size_t>(stream_->gcount());
    // Bytes that did arrive are gone from the stream, so they are counted before the shortfall is
    // reported.
    position_ += got;
    if (got != destination.size()) {
        throw EndOfDataError("unexpected end of stream: needed " + std::to_string(destination.size()) +
                             " bytes, got " + std::to_string(got));
    }
}

void BinaryReader::Skip(std::size_t count) {
    if (stream_ == nullptr) {
        if (count > Remaining()) {
            throw EndOfDataError("cannot skip " + std::to_string(count) + " bytes: " + std::to_string(Remaining()) +
                                 " left");
        }
        position_ += count;
        return;
    }
    // Streams are skipped by reading and discarding, which works without seeking and lets
    // ReadExactly detect an early end; the blocks before the failure stay consumed.
    std::uint8_t scratch[256];
    while (count > 0) {
        const std::size_t step = count < sizeof scratch ? count : sizeof scratch;
        ReadExactly(std::span<std::uint8_t>(scratch, step));
        count -= step;
    }
}

template <typename T>
T BinaryReader::ReadLittle() {
    std::uint8_t raw[sizeof(T)];
    ReadExactly(raw);
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Building the value by shifts gives the same result on any host byte order: the bytes 34
        // 12 (hex) become 0x1234. The work is done in the unsigned type so that the sign bit is
        // just another bit until the final cast.
        value = static_cast<U>(value | (static_cast<U>(raw[i]) << (8 * i)));
    }
    return static_cast<T>(value);
}

std::uint8_t BinaryReader::ReadByte() { return ReadLittle<std::uint8_t>(); }
std::int8_t BinaryReader::ReadSByte() { return ReadLittle<std::int8_t>(); }
bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }
std::int16_t BinaryReader::ReadInt16() { return ReadLittle<std::int16_t>(); }
std::uint16_t BinaryReader::ReadUInt16() { return ReadLittle<std::uint16_t>(); }
std::int32_t BinaryReader::ReadInt32() { return ReadLittle<std::int32_t>(); }
std::uint32_t BinaryReader::ReadUInt32() { return ReadLittle<std::uint32_t>(); }
std::int64_t BinaryReader::ReadInt64() { return ReadLittle<std::int64_t>(); }
std::uint64_t BinaryReader::ReadUInt64() { return ReadLittle<std::uint64_t>(); }
float BinaryReader::ReadSingle() { return std::bit_cast<float>(ReadUInt32()); }
double BinaryReader::ReadDouble() { return std::bit_cast<double>(ReadUInt64()); }

std::int32_t BinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = ReadByte();
        // The fifth byte can only supply bits 28 to 31, so a set upper half means either a value
        // beyond 32 bits or a sixth byte.
        if (shift == 28 && (byte & 0xF0u) != 0) {
            throw GeneralError("malformed 7-bit encoded integer");
        }
        // Low groups come first: AC 02 (hex) gives 0x2C, then 2 << 7, together 300.
        value |= static_cast<std::uint32_t>(byte & 0x7Fu) << shift;
        if ((byte & 0x80u) == 0) {
            return static_cast<std::int32_t>(value);
        }
    }
    throw GeneralError("malformed 7-bit encoded integer");
}

std::string BinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (length < 0) {
        throw GeneralError("negative string length " + std::to_string(length));
    }
    // Checked before the string is allocated, so a corrupt length in a span costs no memory.
    if (stream_ == nullptr && static_cast<std::size_t>(length) > Remaining()) {
        throw EndOfDataError("string of " + std::to_string(length) + " bytes runs past the end of data");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadExactly(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    return text;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t count) {
    if (stream_ == nullptr && count > Remaining()) {
        throw EndOfDataError("needed " + std::to_string(count) + " bytes, " + std::to_string(Remaining()) + " left");
    }
    std::vector<std::uint8_t> out;
    // Streams grow the buffer as bytes arrive, so a corrupt count cannot allocate far past the data.
    constexpr std::size_t chunk = 1 << 16;
    // A count of 150000 is read as 65536, 65536 and 18928 bytes; a count of 0 returns an empty
    // vector without touching the source.
    while (out.size() < count) {
        const std::size_t step = std::min(chunk, count - out.size());
        const std::size_t at = out.size();
        out.resize(at + step);
        ReadExactly(std::span<std::uint8_t>(out.data() + at, step));
    }
    return out;
}

}  // namespace fw
