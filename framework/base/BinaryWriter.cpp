/*
 * Writes values in little-endian form to the end of a byte vector or to a stream, whichever the
 * constructor was given. Numeric fields are split into bytes by WriteLittle, and all output passes
 * through WriteBytes, the one place that picks the target and advances position_.
 */
#include "framework/base/BinaryWriter.h"

#include <bit>
#include <type_traits>

#include "framework/base/Errors.h"

namespace fw {

void BinaryWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    if (bytes_ != nullptr) {
        bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
    } else {
        stream_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Throwing before position_ moves keeps the position at the last write that succeeded.
        if (!*stream_) {
            throw GeneralError("write to stream failed");
        }
    }
    position_ += bytes.size();
}

template <typename T>
void BinaryWriter::WriteLittle(T value) {
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    std::uint8_t raw[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        raw[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    WriteBytes(raw);
}

void BinaryWriter::WriteByte(std::uint8_t value) { WriteLittle(value); }
void BinaryWriter::WriteSByte(std::int8_t value) { WriteLittle(value); }
void BinaryWriter::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
void BinaryWriter::WriteInt16(std::int16_t value) { WriteLittle(value); }
void BinaryWriter::WriteUInt16(std::uint16_t value) { WriteLittle(value); }
void BinaryWriter::WriteInt32(std::int32_t value) { WriteLittle(value); }
void BinaryWriter::WriteUInt32(std::uint32_t value) { WriteLittle(value); }
void BinaryWriter::WriteInt64(std::int64_t value) { WriteLittle(value); }
void BinaryWriter::WriteUInt64(std::uint64_t value) { WriteLittle(value); }
void BinaryWriter::WriteSingle(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }
void BinaryWriter::WriteDouble(double value) { WriteUInt64(std::bit_cast<std::uint64_t>(value)); }

void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    // Each byte carries seven bits, with the top bit set while more follow: 300 is written as AC
    // 02 (hex). Negative values turn into large unsigned ones and so take five bytes.
    while (bits >= 0x80u) {
        WriteByte(static_cast<std::uint8_t>(bits | 0x80u));
        bits >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(bits));
}

void BinaryWriter::WriteString(std::string_view utf8) {
    // The length prefix is a signed 32-bit value and the reader rejects negative lengths, so
    // larger sizes are refused before anything is written.
    if (utf8.size() > 0x7FFFFFFFu) {
        throw ArgumentOutOfRangeError("string too long to write");
    }
    Write7BitEncodedInt(static_cast<std::int32_t>(utf8.size()));
    WriteBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
}

}  // namespace fw
