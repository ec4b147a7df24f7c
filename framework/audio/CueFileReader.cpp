/*
 * Decodes numbers, byte ranges and text from a file in memory. Every read goes through Take, which
 * checks the length and moves the position; Seek is the only other way to move it. Both keep the
 * position at or below the file size.
 */
#include "framework/audio/CueFileReader.h"

#include <bit>
#include <cstring>

#include "framework/audio/CueErrors.h"
#include "framework/base/Utf8.h"

namespace fw {

std::span<const std::uint8_t> CueFileReader::Take(std::uint64_t count) {
    // Compares with the bytes left, because position plus count could overflow. A failed read
    // leaves the position unchanged.
    if (count > bytes_.size() - position_) {
        throw CueFormatError("the file ends before the field at offset " + std::to_string(position_));
    }
    const auto span = bytes_.subspan(position_, static_cast<std::size_t>(count));
    position_ += static_cast<std::size_t>(count);
    return span;
}

std::uint8_t CueFileReader::ReadByte() { return Take(1)[0]; }

std::uint16_t CueFileReader::ReadUInt16() {
    // Low byte first: 34 12 gives 0x1234.
    const auto b = Take(2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int16_t CueFileReader::ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }

std::uint32_t CueFileReader::ReadUInt32() {
    const auto b = Take(4);
    // Widened before shifting, so a top byte of 0x80 or more never reaches a sign bit.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t CueFileReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

float CueFileReader::ReadSingle() { return std::bit_cast<float>(ReadUInt32()); }

std::span<const std::uint8_t> CueFileReader::ReadBytes(std::uint64_t count) { return Take(count); }

void CueFileReader::Skip(std::uint64_t count) { Take(count); }

void CueFileReader::Seek(std::int64_t offset) {
    // An offset equal to the size is allowed; the next read of a byte or more then throws.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > bytes_.size()) {
        throw CueFormatError("offset " + std::to_string(offset) + " lies outside the file");
    }
    position_ = static_cast<std::size_t>(offset);
}

std::string CueFileReader::FixedText(std::span<const std::uint8_t> field) {
    std::string raw;
    for (const std::uint8_t b : field) {
        // Drops zeros anywhere instead of ending at the first: A 0 B 0 gives AB.
        if (b != 0) {
            raw.push_back(static_cast<char>(b));
        }
    }
    // Malformed sequences become replacement characters, so names are always valid text.
    return utf8::Encode(utf8::Decode(raw));
}

}  // namespace fw
